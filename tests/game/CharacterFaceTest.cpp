// The characters' faces and bodies reacting to care, through the headless
// driver: the dump's "face" when a reaction should show and back at rest
// after it, the eyes on the held tool, the body's motions (drawn only), and
// that none of it adds, moves or animates a node the scene reports.
#include <functional>
#include <string>
#include <tuple>

#include "FaceSpaPlay.h"
#include "RunningSprites.h"
#include "WardrobeTest.h"
#include "overlays/CharacterFace.h"

namespace game_test {
namespace {

class FaceSpaFaces : public FaceSpaPlay, public ::testing::WithParamInterface<const FaceSpaCase*> {
protected:
    void TearDown() override {
        setHostPrefersReducedMotion(false);
        FaceSpaPlay::TearDown();
    }
    std::string face() { return state()["face"].get<std::string>(); }
    // The face once any idle blink is over.
    std::string faceAfterBlink() {
        for (int i = 0; i < 20 && face() == "blink"; ++i) game().frames(1);
        return face();
    }
    pe::Sprite* body() {
        return runningSprite(images().body.image);
    }
};

std::string caseName(const ::testing::TestParamInfo<const FaceSpaCase*>& info) { return info.param->name; }

// Each tool's reaction shows while it works and gives way to the resting
// face once it has played: (the phase to reach, what the player does, the
// face then, the seconds after which the face rests again).
TEST_P(FaceSpaFaces, EachToolBringsItsReactionAndTheFaceRestsAfter) {
    struct Case {
        const char* what;
        int phase;
        std::function<void()> act;
        const char* face;
        double restsAfter;
    };
    const Case cases[] = {
        {"soap", 1,
         [this] {
             game().down(centreOf(images().soapTool.image));
             coverFace(10);
         },
         "squint", 0.6},
        {"shower", 2,
         [this] {
             game().down(centreOf(images().showerButton.image));
             pe::Vec2 c = at(node(images().soapLayer.image));
             for (int i = 0; i < 3; ++i) game().move(c + pe::Vec2{float(i), 0});
         },
         "squint", 0.9},
        {"towel", 3,
         [this] {
             game().down(centreOf(images().towelButton.image));
             game().move(positionOf(node(images().drop.image)));
         },
         "big_smile", 0.8},
        {"pimple remover", 4,
         [this] {
             game().down(centreOf(removerHandle()));
             game().move(removerFingerFor(positionOf(node(images().pimple.image))));
         },
         "wince", 0.5},
        {"eyebrow mover", 5,
         [this] {
             game().down(centreOf(moverHandle()));
             game().move(moverFingerFor(positionOf(node(hairImage(0)))));
         },
         "closed", 0.3},
        {"mask brush", 6,
         [this] {
             game().down(centreOf(images().brushButton.image));
             coverFace(10);
         },
         "closed", 0.9},
        {"steamer", 9,
         [this] {
             game().down(centreOf(images().steamerButton.image));
             game().move(sceneCentre());
         },
         "closed_smile", 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(*GetParam());
        EXPECT_EQ(faceAfterBlink(), "open") << "the face rests open";
        playUntil(c.phase);
        game().wait(1.0);  // the last phase's smile is over
        c.act();
        EXPECT_EQ(face(), c.face);
        game().up(sceneCentre());
        game().wait(c.restsAfter);
        EXPECT_EQ(faceAfterBlink(), "open");
    }
}

// The shower shuts the eyes tight while the water runs, then they open wide
// for a moment before the face rests.
TEST_P(FaceSpaFaces, TheShowerShutsTheEyesThenTheyOpen) {
    enter(*GetParam());
    playUntil(2);
    game().wait(1.0);
    game().down(centreOf(images().showerButton.image));
    pe::Vec2 c = at(node(images().soapLayer.image));
    game().move(c);
    EXPECT_EQ(face(), "squint");
    game().wait(0.45);
    EXPECT_EQ(face(), "o");
    game().wait(0.4);
    EXPECT_EQ(faceAfterBlink(), "open");
}

// A finished phase brings a smile; the activity's end, with its burst, a
// big smile and a hop (a draw transform of the body and what lies on it).
TEST_P(FaceSpaFaces, PhasesEndWithASmileAndTheActivityWithAHop) {
    enter(*GetParam());
    game().down(centreOf(images().soapTool.image));
    coverFace();
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(face(), "squint") << "the soap's last stroke plays first";
    game().up(sceneCentre());
    game().wait(0.55);
    EXPECT_EQ(face(), "smile");
    game().wait(1.0);
    EXPECT_EQ(faceAfterBlink(), "open");

    playUntil(9);
    steam(100);
    ASSERT_EQ(phase(), 10);
    game().wait(2.05);  // the end burst comes 2 s after the last phase
    EXPECT_EQ(face(), "big_smile");
    game().wait(0.1);
    pe::Affine hop = body()->getDrawTransform();
    EXPECT_GT(hop.ty, 1) << "the body is drawn raised";
    pe::Sprite* pimple = runningSprite(images().pimple.image);
    ASSERT_NE(pimple, nullptr);
    EXPECT_EQ(pimple->getDrawTransform().ty, hop.ty) << "what lies on the body hops with it";
    game().wait(1.6);
    EXPECT_EQ(faceAfterBlink(), "open");
    EXPECT_TRUE(isIdentity(body()->getDrawTransform()));
}

// Reactions are seen, never counted: a giggle under the towel draws the
// body wiggling, and the dump's nodes (positions, boxes, scales, actions,
// images, order) are those of the same touches with motion reduced.
TEST_P(FaceSpaFaces, AGiggleMovesNoNodeTheSceneReports) {
    auto giggleNodes = [this](bool reduced, bool& wiggled) {
        GameTest::TearDown();
        setHostPrefersReducedMotion(reduced);
        pe::HeadlessOptions seeded;
        seeded.seed = 7;  // the drops trickle after waits drawn from the random numbers
        startGame(seeded);
        enter(*GetParam());
        playUntil(3);
        game().wait(1.0);
        game().down(centreOf(images().towelButton.image));
        game().move(positionOf(node(images().drop.image)));
        game().frames(6);  // well into the giggle
        EXPECT_EQ(face(), "big_smile") << "reduced motion keeps the face";
        wiggled = !isIdentity(body()->getDrawTransform());
        return dump()["nodes"];
    };
    bool wiggled = false, wiggledReduced = true;
    Json moving = giggleNodes(false, wiggled);
    Json still = giggleNodes(true, wiggledReduced);
    EXPECT_TRUE(wiggled) << "the body giggles";
    EXPECT_FALSE(wiggledReduced) << "reduced motion: no giggle";
    EXPECT_EQ(moving, still);
}

// Idle life: a blink comes every few seconds on a rhythm of its own, and
// the pupils look towards the held tool.
TEST_P(FaceSpaFaces, TheFaceBlinksAndItsEyesFollowTheTool) {
    enter(*GetParam());
    int blinks = 0;
    std::string last;
    for (int i = 0; i < 60 * 12; ++i) {
        std::string f = face();
        if (f == "blink" && last != "blink") ++blinks;
        last = f;
        game().frames(1);
    }
    EXPECT_GE(blinks, 2);
    EXPECT_LE(blinks, 5);

    pe::Sprite* b = body();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getAdornments().size(), 2u) << "open eyes and their pupils; the resting smile is the body's own";
    pe::Node* pupils = b->getAdornments()[1];
    pe::Vec2 ahead = pupils->getPosition();
    pe::Vec2 eyes = b->convertToWorldSpace(ahead);
    game().down(centreOf(images().soapTool.image));
    for (pe::Vec2 to : {pe::Vec2{eyes.x - 300, eyes.y}, pe::Vec2{eyes.x + 300, eyes.y}}) {
        game().move(to);
        game().frames(30);
        float lookedAside = b->getAdornments()[1]->getPosition().x - ahead.x;
        if (to.x < eyes.x) EXPECT_LT(lookedAside, -1) << "left";
        else EXPECT_GT(lookedAside, 1) << "right";
    }
}

INSTANTIATE_TEST_SUITE_P(BothFaces, FaceSpaFaces, ::testing::Values(&kGirlFace, &kBoyFace), caseName);

// The salon's boy: a giggle under the trimmer and the shaving brush, an "o"
// at the cold foam, still and eyes closed for the razor, a blink per snip.
class SalonFaceTest : public GameTest {
protected:
    std::string face() { return state()["face"].get<std::string>(); }
    pe::Vec2 centreOf(const std::string& image) { return at(node(image)); }
    void settle() {
        game().up({384, 512});
        game().wait(1.8);  // the last touch's reaction, then the phase's smile
        for (int i = 0; i < 20 && face() == "blink"; ++i) game().frames(1);
        EXPECT_EQ(face(), "open");
    }
    void overFoam(const char* button, int moves) {
        game().down(centreOf(button));
        for (int i = 0; i < moves; ++i) game().move(pe::Vec2{384, 562} + pe::Vec2{float(i % 2) * 4, 0});
    }
};

TEST_F(SalonFaceTest, EveryToolBringsTheBoysReaction) {
    enterScene(10);
    game().wait(1.0);
    game().down(centreOf("trimear_btn.png"));
    game().move(centreOf("Beard_Shave_cut1.png"));
    EXPECT_EQ(face(), "big_smile");
    for (int k = 2; k <= 6; ++k) game().move(centreOf("Beard_Shave_cut" + std::to_string(k) + ".png"));
    settle();

    game().down(centreOf("tubes_btn.png"));
    game().move(at(node("showPoint.png")));
    EXPECT_EQ(face(), "o");
    game().wait(0.65);
    EXPECT_EQ(face(), "smile") << "the phase is done";
    game().up({384, 512});
    game().wait(4.3);  // the shaving brush arrives after the foam has grown

    overFoam("seving_brush_btn.png", 3);
    EXPECT_EQ(face(), "big_smile");
    game().frames(2);
    EXPECT_FALSE(isIdentity(runningSprite("BOY.png")->getDrawTransform())) << "the boy giggles";
    game().up({384, 562});
    game().wait(0.3);  // the brush is back on its button
    overFoam("seving_brush_btn.png", 124);
    settle();

    overFoam("astro_btn.png", 3);
    EXPECT_EQ(face(), "closed");
    game().up({384, 562});
    game().wait(0.3);
    overFoam("astro_btn.png", 124);
    settle();
    EXPECT_TRUE(isIdentity(runningSprite("BOY.png")->getDrawTransform()));

    game().down(centreOf("seasor_btn.png"));
    game().move(at(node("hire_cut_demo_1.png")) + pe::Vec2{80, -30});  // the tip probe works beside the finger
    EXPECT_EQ(face(), "closed");
}

// A new piece worn: a smile and a small pose (the clothes lean with the
// body); make-up: a look in the mirror, then a big smile. Back to rest after.
class WardrobeFaceTest : public WardrobeTest,
                         public ::testing::WithParamInterface<std::tuple<int, const char*, const char*>> {
protected:
    std::string face() { return state()["face"].get<std::string>(); }
};

TEST_P(WardrobeFaceTest, ANewItemBringsItsReaction) {
    auto [scene, category, body] = GetParam();
    enterWardrobe(scene);
    chooseThumbnail(category, 3);  // lands 0.1 s before this returns
    EXPECT_EQ(face(), "smile");
    pe::Sprite* character = runningSprite(body);
    pe::Sprite* wornItem = runningSprite(worn(category, 3));
    ASSERT_NE(character, nullptr);
    ASSERT_NE(wornItem, nullptr);
    game().wait(0.3);
    const bool makeUp = scene == 7;
    if (makeUp) {
        EXPECT_NE(character->getAdornments()[1]->getPosition().x, character->getAdornments()[0]->getPosition().x)
            << "the pupils look aside into the mirror";
        game().wait(0.6);
        EXPECT_EQ(face(), "big_smile");
    } else {
        EXPECT_FALSE(isIdentity(character->getDrawTransform())) << "a small pose";
        EXPECT_EQ(wornItem->getDrawTransform().a, character->getDrawTransform().a) << "what it wears moves with it";
    }
    game().wait(1.0);
    for (int i = 0; i < 20 && face() == "blink"; ++i) game().frames(1);
    EXPECT_EQ(face(), "open");
    EXPECT_TRUE(isIdentity(character->getDrawTransform()));
}

INSTANTIATE_TEST_SUITE_P(Wardrobes, WardrobeFaceTest,
                         ::testing::Values(std::make_tuple(7, "mackup_psearing", "mackup_psgirl.png"),
                                           std::make_tuple(8, "cap", "GirlDress.png"),
                                           std::make_tuple(12, "hair", "boy_BODY.png")),
                         [](const auto& info) { return std::to_string(std::get<0>(info.param)); });

// The title's children blink, not together, and smile at a touch.
class TitleFaceTest : public GameTest {};

TEST_F(TitleFaceTest, TheChildrenBlinkApartAndSmileAtATouch) {
    startGame();
    game().wait(1.7);  // past the splash
    bool apart = false;
    for (int i = 0; i < 60 * 8; ++i) {
        Json faces = state()["faces"];
        apart = apart || faces["girl"] != faces["boy"];
        game().frames(1);
    }
    EXPECT_TRUE(apart) << "each blinks in a rhythm of its own";
    game().tap({700, 900});  // beside the play button: the title stays
    Json faces = state()["faces"];
    EXPECT_EQ(faces["girl"], "smile");
    EXPECT_EQ(faces["boy"], "smile");
    game().wait(1.0);
    faces = state()["faces"];
    EXPECT_NE(faces["girl"], "smile");
}


}  // namespace
}  // namespace game_test

// The face spa's nine phases played by touches: the whole chain for both
// scenes, and the girl's rules a player can trip over on the way.
#include <string>
#include <vector>

#include "FaceSpaPlay.h"
#include "app/ActivityChain.h"

namespace game_test {
namespace {

bool burstActive(const Json& n) { return n.value("active", false); }

class FaceSpaChain : public FaceSpaPlay, public ::testing::WithParamInterface<const FaceSpaCase*> {};

std::string caseName(const ::testing::TestParamInfo<const FaceSpaCase*>& info) { return info.param->name; }

// Each phase ends with one praise voice (the boy's pimples add one per pop);
// the tool-complete burst fires once after every phase but the two covering
// ones and twice after the steamer; the girl's rinses burst at the rinsed
// layer, everything else at the centre; the phase-complete burst follows the
// steamer 2 s later.
TEST_P(FaceSpaChain, EveryPhaseCompletesByTouchesWithPraiseAndBursts) {
    const FaceSpaCase& c = *GetParam();
    enter(c);
    const bool girl = c.scene == 3;
    const pe::Vec2 layer = at(node(images().soapLayer.image));  // the soap and mask layers share it
    const int pimplePraise = girl ? 1 : spa::kFacePimples + 1;  // the boy's pops praise too
    struct Expect {
        int praise;
        int bursts;
        bool atLayer;
    };
    const Expect expected[] = {
        {1, 0, false}, {1, 1, girl}, {1, 1, false}, {pimplePraise, 1, false},
        {1, 1, false}, {1, 0, false}, {1, 1, girl}, {1, 1, false},
    };
    for (int phaseNo = 1; phaseNo <= 8; ++phaseNo) {
        SCOPED_TRACE(std::string(c.name) + " phase " + std::to_string(phaseNo));
        const Expect& e = expected[phaseNo - 1];
        ASSERT_EQ(phase(), phaseNo);
        game().clearEvents();
        const int burstsBefore = toolBursts();
        (this->*kSteps[phaseNo - 1].play)();
        ASSERT_EQ(phase(), phaseNo + 1);
        EXPECT_EQ(activeTool(), spa::kNoTool);
        EXPECT_EQ(praiseCount(), e.praise);
        EXPECT_EQ(toolBursts() - burstsBefore, e.bursts);
        Json burst = node("toolComplete.plist");
        EXPECT_EQ(burstActive(burst), e.bursts > 0);
        if (e.bursts > 0) {
            pe::Vec2 where = e.atLayer ? layer : sceneCentre();
            EXPECT_NEAR(burst["x"].get<float>(), where.x, 0.01);
            EXPECT_NEAR(burst["y"].get<float>(), where.y, 0.01);
        }
        if (phaseNo == 4) {
            EXPECT_EQ(count("PimplePop.mp3"), spa::kFacePimples);
        }
        if (phaseNo == 5) {
            EXPECT_EQ(count("eyebrocut.mp3"), static_cast<int>(params().hairs.size())) << "one cut per hair";
        }
        game().wait(kSteps[phaseNo - 1].settle);
    }

    // 99 moves drain the bar to 1; the hundredth completes.
    game().clearEvents();
    steam(99);
    EXPECT_EQ(phase(), 9);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 1);
    game().wait(0.5);
    const int burstsBefore = toolBursts();
    steam(1);
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(praiseCount(), 1);
    EXPECT_EQ(toolBursts() - burstsBefore, 2);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 0);
    EXPECT_FALSE(eyeClothShown());

    game().wait(1.9);
    EXPECT_FALSE(burstActive(node("PhaseCompleteParticle.plist")));
    game().wait(0.2);
    EXPECT_TRUE(burstActive(node("PhaseCompleteParticle.plist")));

    // Once the bar is at 0 the steamer cannot be picked again.
    game().down(centreOf(images().steamerButton.image));
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().up(sceneCentre());
}

// A rinse fades its layer by one step per move over it: 254 steps from 255
// to 1, and the next move over it completes; moves beside it count nothing.
TEST_P(FaceSpaChain, ARinseCountsMovesOverTheLayer) {
    enter(*GetParam());
    playUntil(2);
    rinse(images().soapLayer.image, 254);
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(node(images().soapLayer.image)["opacity"], 1);
    game().down(centreOf(images().showerButton.image));
    for (int i = 0; i < 20; ++i) game().move({700, 950 - static_cast<float>(i)});
    EXPECT_EQ(phase(), 2);
    EXPECT_FALSE(eyeClothShown());
    game().move(at(node(images().soapLayer.image)));
    EXPECT_EQ(phase(), 3);
    EXPECT_EQ(node(images().soapLayer.image)["scale"], 0);
    if (images().dust.image) {
        EXPECT_EQ(node(images().dust.image)["opacity"], 1) << "the dust stays at its last step";
    }
}

// A covering phase bakes once: picking the soap again after a release goes
// on with the same visited marks; the brush stays the held tool after a
// release, and a drag that starts anywhere paints on.
TEST_P(FaceSpaChain, CoveringPhasesKeepTheirProgressOverARelease) {
    enter(*GetParam());
    game().down(centreOf(images().soapTool.image));
    coverFace(60);
    game().up(sceneCentre());
    const int soapMarks = visited();
    ASSERT_GT(soapMarks, 0);
    game().wait(0.5);
    game().down(centreOf(images().soapTool.image));
    EXPECT_EQ(activeTool(), spa::kFaceSoap);
    EXPECT_EQ(visited(), soapMarks) << "a second pick must not bake again";
    coverFace();
    game().up(sceneCentre());
    game().wait(1.3);
    ASSERT_EQ(phase(), 2);
    playUntil(6);

    game().down(centreOf(images().brushButton.image));
    coverFace(40);
    game().up(sceneCentre());
    const int maskMarks = visited();
    ASSERT_GT(maskMarks, 0);
    EXPECT_EQ(activeTool(), spa::kFaceBrush);
    game().wait(1.0);
    game().down({60, 600});  // no tool here
    std::vector<pe::Vec2> left = unvisitedPoints();
    pe::Vec2 p = left.front();
    game().move({p.x, p.y - 20});
    EXPECT_EQ(positionOf(node(images().brushButton.image)), (pe::Vec2{p.x, p.y - 20}));
    EXPECT_GT(visited(), maskMarks);
    game().up(sceneCentre());
}

// The steamer drains one step per move wherever it goes; released early it
// is put back, and later drags do nothing until it is picked again.
TEST_P(FaceSpaChain, AReleasedSteamerDrainsNothingUntilPickedAgain) {
    enter(*GetParam());
    playUntil(9);
    steam(10);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 90);
    EXPECT_TRUE(eyeClothShown()) << "the released steamer leaves the eye cloth as it was";
    game().down({60, 600});
    for (int i = 0; i < 5; ++i) game().move({60 + static_cast<float>(i), 600});
    game().up({60, 600});
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 90);
}

// Navigation: tag 0 to the activity selection, 1 and 2 along the chain,
// each with the button sound.
TEST_P(FaceSpaChain, NavigationItemsLeadAlongTheChain) {
    const FaceSpaCase& c = *GetParam();
    const struct {
        const char* image;
        int target;
    } items[] = {{"setting_btn.png", 2},
                 {"right_btn.png", activities::previousOf(c.scene)},
                 {"left_btn.png", activities::nextOf(c.scene)}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.image);
        enterScene(c.scene);
        pe::Vec2 p = centreOf(item.image);
        game().clearEvents();
        game().tap(p);
        EXPECT_EQ(count("tap.wav"), 1);
        EXPECT_EQ(routedScenes(), std::vector<int>{item.target});
    }
}

INSTANTIATE_TEST_SUITE_P(Spa, FaceSpaChain, ::testing::Values(&kGirlFace, &kBoyFace), caseName);

// --- the girl's scene -------------------------------------------------------------

class GirlFaceSpaTest : public FaceSpaPlay {
protected:
    void SetUp() override { case_ = &kGirlFace; }
};

TEST_F(GirlFaceSpaTest, TheSoapCannotBePickedWhileItSlidesIn) {
    enterScene(3, 0.3);
    game().down(centreOf(images().soapTool.image));
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().up(sceneCentre());
    game().wait(1.0);
    game().down(centreOf(images().soapTool.image));
    EXPECT_EQ(activeTool(), spa::kFaceSoap);
    EXPECT_EQ(node(images().soapTool.image)["z"], 110);
}

// The eye cloth covers the eyes while the soap is on the face, and only then.
TEST_F(GirlFaceSpaTest, TheEyeClothCoversTheEyesWhileSoapingTheFace) {
    enter(kGirlFace);
    EXPECT_FALSE(eyeClothShown());
    game().down(centreOf(images().soapTool.image));
    pe::Vec2 face = at(node(images().soapLayer.image));
    game().move(face);
    EXPECT_TRUE(eyeClothShown());
    game().move({700, 950});
    EXPECT_FALSE(eyeClothShown());
    game().move(face);
    EXPECT_TRUE(eyeClothShown());
    game().up(face);
    EXPECT_FALSE(eyeClothShown());
}

// The girl's drying never shows the eye cloth, and it ends only when every
// drop has been wiped; a drop wiped twice counts once.
TEST_F(GirlFaceSpaTest, TheDryingNeedsEveryDropAndHidesTheEyeCloth) {
    enter(kGirlFace);
    playUntil(3);
    std::vector<Json> drops = nodes(images().drop.image);
    ASSERT_EQ(drops.size(), 10u);
    game().down(centreOf(images().towelButton.image));
    EXPECT_EQ(node(images().towelTool.image)["z"], 110);
    // Drops 0 to 5 lie on the cheeks, far below drops 6 to 9 on the forehead.
    for (int i : {0, 0, 1, 2, 3, 4, 5}) {
        game().move(positionOf(drops[i]));
        EXPECT_FALSE(eyeClothShown());
    }
    EXPECT_EQ(phase(), 3);
    std::vector<Json> after = nodes(images().drop.image);
    for (int i = 6; i < 10; ++i) EXPECT_EQ(after[i]["tag"], -1) << "drop " << i;
    for (int i = 6; i < 10; ++i) game().move(positionOf(drops[i]));
    EXPECT_EQ(phase(), 4);
    game().up(sceneCentre());
}

// A popped pimple leaves for (-2000, -2000): passing the same spot again
// pops nothing. Releasing the remover hides the pulsing markers.
TEST_F(GirlFaceSpaTest, APimplePopsOnceAndTheMarkersPulseOnlyWhileDragging) {
    enter(kGirlFace);
    playUntil(4);
    // Pimple 6 lies apart from the others: the tip reaches no neighbour.
    pe::Vec2 pimple = positionOf(node(images().pimple.image, 6));
    game().clearEvents();
    game().down(centreOf(removerHandle()));
    EXPECT_EQ(nodes(images().popMark.image).front()["scale"], 1) << "the pop marks show from the first pick";
    game().move(removerFingerFor(pimple));
    game().move(removerFingerFor(pimple) + pe::Vec2{1, 0});
    game().move(removerFingerFor(pimple));
    EXPECT_EQ(count("PimplePop.mp3"), 1);
    EXPECT_EQ(praiseCount(), 0) << "the girl's pops play no praise";
    EXPECT_EQ(positionOf(node(images().pimple.image, 6)), (pe::Vec2{-2000, -2000}));
    std::vector<Json> markers = nodes(images().pimpleMarker.image);
    EXPECT_GT(markers[1]["actions"].get<int>(), 0) << "the markers pulse while the remover moves";
    game().up(sceneCentre());
    for (const Json& m : nodes(images().pimpleMarker.image)) {
        EXPECT_EQ(m["scale"], 0);
        EXPECT_EQ(m["actions"], 0);
    }
}

// The girl's tip is a single point and is never seen (a plucked hair is not
// cut again: see QuickTouchesTest).
TEST_F(GirlFaceSpaTest, TheMoverPlucksWithAnUnseenTip) {
    enter(kGirlFace);
    playUntil(5);
    const std::string hair = hairImage(0);
    const pe::Vec2 spot = positionOf(node(hair));
    game().down(centreOf(moverHandle()));
    EXPECT_EQ(moverTool()["z"], 110);
    game().clearEvents();
    game().move(moverFingerFor(spot));
    EXPECT_EQ(count("eyebrocut.mp3"), 1);
    EXPECT_EQ(node(hair)["tag"], 0);
    EXPECT_EQ(node(hair)["scale"], 0);
    EXPECT_EQ(node("CloseNormal1.png", 1)["scale"], 0) << "the girl's mover tip stays unseen";
    EXPECT_EQ(praiseCount(), 0);
    game().up(sceneCentre());
}

// The mask is painted with the brush button itself over the mask layer;
// the eye cloth is on while it paints.
TEST_F(GirlFaceSpaTest, TheBrushPaintsTheMaskWithTheEyesCovered) {
    enter(kGirlFace);
    playUntil(6);
    game().down(centreOf(images().brushButton.image));
    EXPECT_EQ(node(images().brushButton.image)["z"], 110);
    EXPECT_EQ(node(images().maskLayer.image)["opacity"], 255);
    coverFace(20);
    EXPECT_TRUE(eyeClothShown());
    game().up(sceneCentre());
    EXPECT_FALSE(eyeClothShown());
    EXPECT_EQ(activeTool(), spa::kFaceBrush);
}

}  // namespace
}  // namespace game_test

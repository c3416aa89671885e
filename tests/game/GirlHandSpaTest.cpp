// The limb spas' seven phases played by touches: the whole chain of the hand
// spa and of the leg spa, and the rules a player can trip over on the way,
// which the two scenes share. (What differs between them is tested case by
// case in GirlLegSpaTest.cpp.)
#include <algorithm>
#include <string>
#include <vector>

#include "LimbSpaPlay.h"

namespace game_test {
namespace {

class LimbSpaChain : public LimbSpaPlay, public ::testing::WithParamInterface<const LimbCase*> {};

// Each phase ends with one praise voice; the tool-complete burst fires at the
// soap layer after the rinses and dryings; the covering phases end on the
// move that brings the visited count to the threshold; the phase-complete
// burst follows 3 s after the steamer.
TEST_P(LimbSpaChain, EveryPhaseCompletesByTouchesWithPraiseAndBursts) {
    const LimbCase& c = *GetParam();
    enter(c);
    const pe::Vec2 soapLayer = placeOf(params().soapLayer.image);

    struct Step {
        const char* what;
        bool covering;  // else: the tool-complete burst goes off at the soap layer
        double settle;
    };
    const Step steps[] = {
        {"soap", true, 1.3},    {"rinse", false, 1.3}, {"drying", false, 1.5},
        {"mask", true, 1.3},    {"rinse", false, 1.3}, {"drying", false, 1.5},
    };
    int phaseNo = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("phase ") + std::to_string(phaseNo) + " " + s.what);
        ASSERT_EQ(phase(), phaseNo);
        game().clearEvents();
        int before = 0;
        switch (phaseNo) {
            case 1: before = rubSoap(); break;
            case 4: before = paintMask(); break;
            case 2: rinseSoap(); break;
            case 5: rinseMask(); break;
            default: wipeDrops(); break;
        }
        ASSERT_EQ(phase(), phaseNo + 1);
        EXPECT_EQ(activeTool(), spa::kNoTool);
        EXPECT_EQ(praiseCount(), 1);
        if (s.covering) {
            EXPECT_LT(before, c.threshold);
            EXPECT_GE(before, c.threshold - 25) << "the phase ended well before its threshold";
            EXPECT_EQ(visited(), 0);
            EXPECT_FALSE(canvasVisible()) << "the canvas stays up after its phase";
        } else {
            Json burst = node("toolComplete.plist");
            EXPECT_TRUE(burstActive(burst));
            EXPECT_EQ(positionOf(burst), soapLayer);
        }
        if (phaseNo == 1) {
            EXPECT_FALSE(burstActive(node("toolComplete.plist"))) << "the soap phase ends without a burst";
        }
        game().wait(s.settle);
        ++phaseNo;
    }

    game().clearEvents();
    steam(100);
    EXPECT_EQ(phase(), 8);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    EXPECT_EQ(praiseCount(), 1);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 0);
    EXPECT_EQ(node("stimer_btn.png")["scale"].get<float>(), 1) << "the steamer button shows again";

    game().wait(2.9);
    EXPECT_FALSE(burstActive(node("PhaseCompleteParticle.plist")));
    game().wait(0.2);
    EXPECT_TRUE(burstActive(node("PhaseCompleteParticle.plist")));
}

// A covering phase is reached by coverage, not by strokes: a visited count
// one short of the threshold leaves the phase open.
TEST_P(LimbSpaChain, TheSoapPhaseEndsOnlyAtItsThreshold) {
    const LimbCase& c = *GetParam();
    enter(c);
    EXPECT_EQ(nodes("ftheSpr.png").size(), static_cast<size_t>(c.visitedPoints));
    int before = rubSoap();
    EXPECT_LT(before, c.threshold);
    EXPECT_GE(before, c.threshold - 25) << "the soap phase ended well before its threshold";
}

// --- picking the soap ----------------------------------------------------------------

TEST_P(LimbSpaChain, TheSoapIsOutOfReachWhileItSlidesIn) {
    const LimbCase& c = *GetParam();
    case_ = &c;
    enterScene(c.scene, 0.6);
    game().clearEvents();
    game().down(centreOf("backspa_spa_soap_move.png"));
    EXPECT_EQ(activeTool(), spa::kNoTool);
    EXPECT_TRUE(sfxNames().empty());
    game().up(kCentre);

    game().wait(0.5);
    game().down(centreOf("backspa_spa_soap_move.png"));
    EXPECT_EQ(activeTool(), spa::LimbSpa::kSoap);
    EXPECT_EQ(sfxNames(), std::vector<std::string>{"tap.wav"});
}

// The soap tool sprite rests above its button (at (W/2, 230)); only the tool picks.
TEST_P(LimbSpaChain, TheSoapIsPickedByItsToolSpriteNotItsButton) {
    enter(*GetParam());
    pe::Rect tool = box(node("backspa_spa_soap_move.png")), button = box(node("backspa_spa_soap_btn.png"));
    pe::Vec2 buttonOnly{button.getMinX() + 3, button.getMinY() + 3};
    ASSERT_TRUE(button.containsPoint(buttonOnly));
    ASSERT_FALSE(tool.containsPoint(buttonOnly));
    game().down(buttonOnly);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().up(buttonOnly);
    game().down({tool.getMidX(), tool.getMidY()});
    EXPECT_EQ(activeTool(), spa::LimbSpa::kSoap);
}

// Lifting the soap keeps what was rubbed; picking it again bakes no second
// time (a bake would reset the visited count).
TEST_P(LimbSpaChain, PickingTheSoapAgainContinuesThePhase) {
    enter(*GetParam());
    rubSoap(60);
    int v = visited();
    ASSERT_GT(v, 0);
    game().wait(0.5);
    game().down(centreOf("backspa_spa_soap_move.png"));
    EXPECT_EQ(activeTool(), spa::LimbSpa::kSoap);
    EXPECT_EQ(visited(), v);
    EXPECT_EQ(node(params().soapLayer.image)["opacity"], 255);
}

// --- rinsing and drying ------------------------------------------------------------

TEST_P(LimbSpaChain, ARinseMoveOffTheLayerFadesNothing) {
    enter(*GetParam());
    playUntil(2);
    game().down(centreOf("shower_btn.png"));
    game().move({740, 60});
    EXPECT_EQ(node(params().soapLayer.image)["opacity"], 255);
    game().move(placeOf(params().soapLayer.image));
    EXPECT_EQ(node(params().soapLayer.image)["opacity"], 254);
    EXPECT_EQ(node(params().dust.image)["opacity"], 254) << "the dust fades with the soap";
}

// Right after the rinse every drop still waits at scale 0 (its first wait is
// at least 1 s): the towel wipes them all the same.
TEST_P(LimbSpaChain, DropsAreWipedBeforeTheyAppear) {
    enter(*GetParam());
    playUntil(3);
    // playUntil waited 1.5 s for the towel; the drops' first wait is 1 to 4 s,
    // so wipe those still unseen and check that they count.
    game().down(centreOf("Towel.png"));
    std::vector<Json> drops = nodes("backspa_drop.png");
    int unseen = 0;
    for (const Json& d : drops) unseen += d["scale"].get<float>() == 0;
    ASSERT_GT(unseen, 0) << "every drop has already appeared";
    for (const Json& d : drops) game().move(positionOf(d));
    EXPECT_EQ(phase(), 4);
}

// A drop the towel never touched keeps the drying open, seen or not.
TEST_P(LimbSpaChain, ADryingStaysOpenWhileOneDropWasNeverTouched) {
    enter(*GetParam());
    playUntil(3);
    game().down(centreOf("Towel.png"));
    std::vector<Json> drops = nodes("backspa_drop.png");
    // The drop to leave: one that the towel (150 x 120 round the finger)
    // misses wherever it wipes another; a drop's box lies left of and below
    // its position (24 x 34 once grown).
    int left = -1;
    for (size_t i = 0; i < drops.size() && left < 0; ++i) {
        bool apart = true;
        for (size_t j = 0; j < drops.size(); ++j) {
            if (i == j) continue;
            pe::Vec2 d = positionOf(drops[i]) - positionOf(drops[j]);
            if (!(d.x < -76 || d.x > 100 || d.y < -61 || d.y > 95)) apart = false;
        }
        if (apart) left = static_cast<int>(i);
    }
    ASSERT_GE(left, 0);
    for (size_t i = 0; i < drops.size(); ++i)
        if (static_cast<int>(i) != left) game().move(positionOf(drops[i]));
    game().up(kCentre);
    drops = nodes("backspa_drop.png");
    ASSERT_EQ(drops[left]["tag"], -1);
    for (size_t i = 0; i < drops.size(); ++i) {
        if (static_cast<int>(i) == left) continue;
        EXPECT_EQ(drops[i]["tag"], 0) << "drop " << i;
    }
    EXPECT_EQ(phase(), 3);
    game().wait(4);
    EXPECT_EQ(phase(), 3);
}

// The towel leaves for 1.2 s after the first drying; catching it then must
// not run a drying again (all drops are dry, so it would pass for the
// second one and skip the mask).
TEST_P(LimbSpaChain, TheLeavingTowelCannotBeUsedAgain) {
    enter(*GetParam());
    playUntil(3);
    wipeDrops();
    ASSERT_EQ(phase(), 4);
    game().frames(20);
    pe::Vec2 towel = centreOf("Towel.png");
    game().clearEvents();
    game().down(towel);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().move(towel + pe::Vec2{5, 0});
    game().up(towel);
    EXPECT_EQ(phase(), 4);
    EXPECT_EQ(praiseCount(), 0);
    game().wait(1.5);
    EXPECT_EQ(node("stimer_btn.png")["scale"].get<float>(), 0) << "the steamer was offered";
}

// --- the steamer -----------------------------------------------------------------------

// One percent per move event wherever the steamer goes; the 100th move
// completes; the bar at 0 leaves the steamer button dead.
TEST_P(LimbSpaChain, TheSteamerDrainsOnePercentPerMove) {
    enter(*GetParam());
    playUntil(7);
    game().down(centreOf("stimer_btn.png"));
    EXPECT_EQ(activeTool(), spa::LimbSpa::kSteamer);
    EXPECT_EQ(node("progreshbar_1.png")["scale"].get<float>(), 1) << "the bar shows with the steamer";
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 100) << "a touch without a move drains nothing";
    const pe::Vec2 far[] = {{10, 10}, {760, 1000}, {400, 600}};
    for (int i = 1; i <= 99; ++i) {
        game().move(far[i % 3]);
        if (i == 1 || i == 50 || i == 99) {
            EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 100 - i) << "move " << i;
        }
    }
    EXPECT_EQ(phase(), 7);
    game().move(far[0]);
    EXPECT_EQ(phase(), 8);
    game().up(far[0]);

    game().wait(1);
    game().clearEvents();
    pe::Vec2 button = centreOf("stimer_btn.png");
    game().down(button);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    EXPECT_TRUE(sfxNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Spa, LimbSpaChain, ::testing::Values(&kHand, &kLeg), limbCaseName);

}  // namespace
}  // namespace game_test

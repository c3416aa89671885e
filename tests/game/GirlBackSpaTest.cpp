// The back spa's ten phases played by touches: the whole chain for both
// scenes, and the rules a player can trip over on the way (the girl's scene
// where the boy's is the same).
#include <string>
#include <vector>

#include "BackSpaPlay.h"

namespace game_test {
namespace {

class BackSpaChain : public BackSpaPlay, public ::testing::WithParamInterface<const BackSpaCase*> {};

std::string caseName(const ::testing::TestParamInfo<const BackSpaCase*>& info) { return info.param->name; }

bool burstActive(const Json& n) { return n.value("active", false); }

// Each phase ends with one praise voice; the tool-complete burst fires at the
// soap layer after every phase but the two covering ones, at the centre after
// the steamer, and the phase-complete burst follows 2 s after that.
TEST_P(BackSpaChain, EveryPhaseCompletesByTouchesWithPraiseAndBursts) {
    const BackSpaCase& c = *GetParam();
    enter(c);
    const pe::Vec2 soapLayer = at(node(params().nodes.soapLayer.image));

    struct Step {
        void (BackSpaPlay::*play)();
        bool toolBurst;
        double settle;
    };
    const Step steps[] = {
        {&BackSpaPlay::rubSoap, false, 2.5},      {&BackSpaPlay::rinseSoap, true, 1.3},
        {&BackSpaPlay::wipeDrops, true, 1.3},     {&BackSpaPlay::popPimples, true, 1.3},
        {&BackSpaPlay::placeAllStones, true, 11.1}, {&BackSpaPlay::takeStonesOff, true, 3.0},
        {&BackSpaPlay::paintMask, false, 1.3},    {&BackSpaPlay::rinseMask, true, 1.3},
        {&BackSpaPlay::wipeDrops, true, 1.3},
    };
    int phaseNo = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE("phase " + std::to_string(phaseNo));
        ASSERT_EQ(phase(), phaseNo);
        game().clearEvents();
        (this->*s.play)();
        EXPECT_EQ(praiseCount(), 1);
        Json burst = node("toolComplete.plist");
        if (s.toolBurst) {
            EXPECT_TRUE(burstActive(burst));
            EXPECT_NEAR(burst["x"].get<float>(), soapLayer.x, 0.01);
            EXPECT_NEAR(burst["y"].get<float>(), soapLayer.y, 0.01);
        } else if (phaseNo == 1) {
            EXPECT_FALSE(burstActive(burst)) << "the soap phase ends without a burst";
        }
        if (phaseNo == 4) {
            auto sounds = sfxNames();
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PimplePop.mp3"), spa::kPimples);
        }
        game().wait(s.settle);
        ASSERT_EQ(phase(), ++phaseNo);
        EXPECT_EQ(activeTool(), spa::kNoTool);
    }

    game().clearEvents();
    steam(c.steamerMoves);
    EXPECT_EQ(phase(), 11);
    EXPECT_EQ(praiseCount(), 1);
    Json burst = node("toolComplete.plist");
    EXPECT_TRUE(burstActive(burst));
    EXPECT_NEAR(burst["x"].get<float>(), sceneCentre().x, 0.01);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 0);

    game().wait(1.9);
    EXPECT_FALSE(burstActive(node("PhaseCompleteParticle.plist")));
    game().wait(0.2);
    EXPECT_TRUE(burstActive(node("PhaseCompleteParticle.plist")));
}

// The steamer drains one percent per move event wherever it goes; the girl's
// phase ends on the 101st, the boy's on the 100th.
TEST_P(BackSpaChain, TheSteamerCountsMoveEvents) {
    const BackSpaCase& c = *GetParam();
    enter(c);
    playUntil(10);
    steam(c.steamerMoves - 1);
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), c.steamerMoves == 101 ? 0 : 1);
    // Lifting there and picking the steamer again finishes with one more move
    // (the girl's bar already stands at 0 then).
    game().wait(0.5);
    steam(1);
    EXPECT_EQ(phase(), 11);
    // Once done, the steamer cannot be picked again.
    game().wait(0.5);
    game().down(centreOf("stimer_btn.png"));
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().up(sceneCentre());
}

// A stone dropped into the basket sends the basket target away with the
// basket; only when it is back does the next stone go in.
TEST_P(BackSpaChain, TheBasketTakesAStoneOnlyWhenItsTargetIsBack) {
    const BackSpaCase& c = *GetParam();
    enter(c);
    playUntil(6);
    dropStoneInBasket(0);
    EXPECT_EQ(node(stoneImage(0))["tag"], 10);
    game().wait(1.6);  // the basket itself is back: the stones can be picked
    dropStoneInBasket(1);
    bool stillAway = c.basketTrip > 1.6;
    EXPECT_EQ(node(stoneImage(1))["tag"] == 10, !stillAway);
    if (stillAway) {
        game().wait(c.basketTrip - 1.6 + 0.1);
        dropStoneInBasket(1);
        EXPECT_EQ(node(stoneImage(1))["tag"], 10);
    }
}

// The stones stay on the back while the clock runs its 10 s and until the
// basket has come in at 11 s.
TEST_P(BackSpaChain, StonesComeOffOnlyAfterTheClockAndTheBasket) {
    enter(*GetParam());
    playUntil(5);
    placeAllStones();
    ASSERT_EQ(phase(), 6);
    const double placedAt = game().time();
    for (double t : {5.0, 10.5}) {  // the clock runs; the basket is still coming in
        game().wait(placedAt + t - game().time());
        game().down(centreOf(stoneImage(2)));
        EXPECT_EQ(activeTool(), spa::kNoTool) << t << " s after the sixth stone";
        game().up(sceneCentre());
    }
    game().wait(placedAt + 11.1 - game().time());
    game().down(centreOf(stoneImage(2)));
    EXPECT_EQ(activeTool(), spa::kTakeOffStone + 2);
    game().up(sceneCentre());
}

INSTANTIATE_TEST_SUITE_P(Spa, BackSpaChain, ::testing::Values(&kGirlBack, &kBoyBack), caseName);

// --- the girl's scene -------------------------------------------------------------

class GirlBackSpaTest : public BackSpaPlay {
protected:
    void SetUp() override { case_ = &kGirlBack; }
};

TEST_F(GirlBackSpaTest, TheSoapCannotBePickedWhileItSlidesIn) {
    case_ = &kGirlBack;
    enterScene(4, 0.3);
    game().down(centreOf("backspa_spa_soap_move.png"));
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().up(sceneCentre());
    game().wait(0.8);
    game().down(centreOf("backspa_spa_soap_move.png"));
    EXPECT_EQ(activeTool(), spa::kSoap);
}

TEST_F(GirlBackSpaTest, PickingTheSoapAgainContinuesWithoutASecondBake) {
    enter(kGirlBack);
    game().down(centreOf("backspa_spa_soap_move.png"));
    coverBody(40);
    game().up(sceneCentre());
    const int before = visited();
    ASSERT_GT(before, 0);
    EXPECT_EQ(activeTool(), spa::kNoTool);

    game().wait(0.5);
    game().down(centreOf("backspa_spa_soap_move.png"));
    EXPECT_EQ(activeTool(), spa::kSoap);
    EXPECT_EQ(visited(), before) << "a second bake reset the visited points";
    coverBody(20);
    EXPECT_GT(visited(), before);
}

TEST_F(GirlBackSpaTest, TheRinseCountsOnlyMovesOverTheSoap) {
    enter(kGirlBack);
    playUntil(2);
    const std::string soap = params().nodes.soapLayer.image;
    game().down(centreOf("shower_btn.png"));
    for (int i = 0; i < 10; ++i) game().move({700.0f - i, 980});  // far from the back
    EXPECT_EQ(node(soap)["opacity"], 255);
    pe::Vec2 c = at(node(soap));
    for (int i = 0; i < 10; ++i) game().move(c + pe::Vec2{float(i), 0});
    EXPECT_EQ(node(soap)["opacity"], 245);
    EXPECT_EQ(node("backspa_dust.png")["opacity"], 245);
    game().up(c);
}

// Right after the rinse every drop waits at scale 0 (its box the point of its
// position); the towel wipes it there all the same, and a wiped drop stays
// wiped while its cycle goes on. The drying ends only with all twenty.
TEST_F(GirlBackSpaTest, DropsAreWipedEvenBeforeTheyAppearAndAllTwentyCount) {
    enter(kGirlBack);
    playUntil(2);
    rinseSoap();
    ASSERT_EQ(phase(), 3);
    game().wait(0.9);  // the towel is on its way in; no drop has appeared yet
    std::vector<Json> drops = nodes("backspa_drop.png");
    ASSERT_EQ(drops.size(), size_t(spa::kDrops));
    for (const Json& d : drops) ASSERT_EQ(d["scale"], 0);

    game().down(centreOf("Towel.png"));
    ASSERT_EQ(activeTool(), spa::kTowel);
    // Each drop is reached at the edge of the towel that faces away from the
    // last one, which the towel never covers.
    const pe::Rect towel = box(node("TowelMove.png"));
    const pe::Vec2 reach{towel.size.width / 2 - 1, towel.size.height / 2 - 1};
    const pe::Vec2 last = positionOf(drops.back());
    auto away = [](float d) { return d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f; };
    for (int i = 0; i < spa::kDrops - 1; ++i) {
        pe::Vec2 d = positionOf(drops[i]);
        game().move({d.x + away(d.x - last.x) * reach.x, d.y + away(d.y - last.y) * reach.y});
    }
    game().up(sceneCentre());
    drops = nodes("backspa_drop.png");
    for (int i = 0; i < spa::kDrops - 1; ++i) {
        EXPECT_EQ(drops[i]["tag"], 0) << i;
        EXPECT_FALSE(drops[i]["visible"].get<bool>()) << i;
    }
    game().wait(3);
    EXPECT_EQ(phase(), 3) << "the drying ended with a drop left";
    drops = nodes("backspa_drop.png");
    EXPECT_FALSE(drops[0]["visible"].get<bool>()) << "a wiped drop came back";
    EXPECT_GT(drops[0]["actions"].get<int>(), 0) << "a wiped drop stopped its cycle";

    game().down(centreOf("Towel.png"));
    game().move(positionOf(drops.back()));
    game().up(sceneCentre());
    EXPECT_EQ(phase(), 4);
}

TEST_F(GirlBackSpaTest, AStoneDroppedOffTheTargetsGoesBackAndIsHandedOutAgain) {
    enter(kGirlBack);
    playUntil(5);
    pe::Vec2 button = centreOf("back_ston_btn.png");
    game().drag(button, {650, 900}, 5);
    Json stone = node(stoneImage(0));
    EXPECT_EQ(stone["scale"], 0);
    EXPECT_NEAR(stone["x"].get<float>(), sceneCentre().x, 0.01);
    EXPECT_NEAR(stone["y"].get<float>(), 200, 0.01);
    EXPECT_EQ(state()["nextStone"], 0);

    game().wait(0.5);
    jumpStoneTo(3);
    stone = node(stoneImage(0));
    EXPECT_EQ(stone["tag"], 0);
    EXPECT_NEAR(stone["x"].get<float>(), slot(3).x, 0.01);
    EXPECT_NEAR(stone["y"].get<float>(), slot(3).y, 0.01);
    EXPECT_EQ(state()["nextStone"], 1);
}

// A finger that lifts on the very move that snapped a stone still hands out
// the next stone on the next pick, and all six get placed.
TEST_F(GirlBackSpaTest, StonesSnappedOnTheLastMoveStillLeadToTheNextStone) {
    enter(kGirlBack);
    playUntil(5);
    for (int i = 0; i < spa::kStones; ++i) {
        placeStone(i, /*moveAfterSnap=*/false);
        ASSERT_EQ(node(stoneImage(i))["tag"], i);
    }
    EXPECT_EQ(phase(), 6);
}

// Stones placed in reverse order (stone k on slot 5 - k): a stone picked for
// taking off and released goes back to the slot it was placed on.
TEST_F(GirlBackSpaTest, AReleasedStoneGoesBackToTheSlotItWasPlacedOn) {
    enter(kGirlBack);
    playUntil(5);
    for (int k = 0; k < spa::kStones; ++k) jumpStoneTo(spa::kStones - 1 - k);
    ASSERT_EQ(phase(), 6);
    game().wait(11.1);
    game().drag(centreOf(stoneImage(0)), sceneCentre(), 4);
    Json stone = node(stoneImage(0));
    EXPECT_NEAR(stone["x"].get<float>(), slot(5).x, 0.01);
    EXPECT_NEAR(stone["y"].get<float>(), slot(5).y, 0.01);
    EXPECT_EQ(activeTool(), spa::kNoTool);
}

}  // namespace
}  // namespace game_test

// The boy's back spa where it differs from the girl's: the mask bottle
// under the finger, the steamer's tag; and where it is as the girl's: a
// released stone goes back to its slot, the basket and the hint hand stand
// by the back on every screen.
#include <algorithm>

#include "BackSpaPlay.h"

namespace game_test {
namespace {

class BoyBackSpaTest : public BackSpaPlay {};

// Stones placed in reverse order (stone k on slot 5 - k): a stone released
// while it is being taken off goes back to the slot it came from, never
// onto another stone's.
TEST_F(BoyBackSpaTest, AReleasedStoneGoesBackToTheSlotItCameFrom) {
    enter(kBoyBack);
    playUntil(5);
    for (int k = 0; k < spa::kStones; ++k) jumpStoneTo(spa::kStones - 1 - k);
    ASSERT_EQ(phase(), 6);
    game().wait(11.1);
    for (int k : {0, 4}) {
        game().drag(centreOf(stoneImage(k)), sceneCentre(), 4);
        Json stone = node(stoneImage(k));
        EXPECT_NEAR(stone["x"].get<float>(), slot(spa::kStones - 1 - k).x, 0.01) << k;
        EXPECT_NEAR(stone["y"].get<float>(), slot(spa::kStones - 1 - k).y, 0.01) << k;
    }
    dropStoneInBasket(4);
    EXPECT_EQ(node(stoneImage(4))["tag"], 10);
}

// The basket and the hint hand stand by the back as the girl's do, measured
// from the centre: the same points on the 1024-tall screen, and on a tall
// phone the basket beside the back (not on the bed below it) and the hand
// starting among the stones.
TEST_F(BoyBackSpaTest, TheBasketAndTheHintHandStandByTheBackOnEveryScreen) {
    struct Case {
        pe::Size screen;
        pe::Vec2 basket, handStart, handSwipe;
    };
    for (const Case& c : {Case{{768, 1024}, {100, 500}, {344, 600}, {120, 420}},
                          Case{{1080, 2340}, {100, 820}, {344, 920}, {120, 740}}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.height)) + " pixels tall");
        TearDown();
        pe::HeadlessOptions o;
        o.screen = c.screen;
        startGame(o);
        enter(kBoyBack);
        playUntil(5);
        placeAllStones();
        ASSERT_EQ(phase(), 6);
        game().wait(10.9);  // the hand waits at its start, the basket comes in
        EXPECT_EQ(positionOf(node("Stone_move_hand.png")), c.handStart);
        game().wait(0.3);
        EXPECT_EQ(positionOf(node("back_ston_move.png")), c.basket);
        EXPECT_EQ(node("Stone_move_hand.png")["scale"], 1);
        float nearest = 1e9f;  // the swipe's end, passed within a frame
        for (int f = 0; f < 150; ++f, game().frames(1))
            nearest = std::min(nearest, positionOf(node("Stone_move_hand.png")).distance(c.handSwipe));
        EXPECT_LT(nearest, 5) << "the swipe ends at the basket";
        const pe::Vec2 lowestStone = slot(0);
        EXPECT_GT(c.handStart.y, lowestStone.y) << "the hand starts above the lowest stone";
        dropStoneInBasket(0);
        EXPECT_EQ(node(stoneImage(0))["tag"], 10) << "a stone dropped on the basket goes in";
    }
}

TEST_F(BoyBackSpaTest, TheMaskBottleJumpsUnderTheFingerAndRisesAboveTheCanvas) {
    enter(kBoyBack);
    playUntil(7);
    Json bottle = node("bottel_mover.png");
    EXPECT_EQ(bottle["z"], 1);
    pe::Vec2 p = at(bottle) + pe::Vec2{20, -15};
    game().down(p);
    ASSERT_EQ(activeTool(), spa::kMaskBottle);
    bottle = node("bottel_mover.png");
    EXPECT_EQ(bottle["z"], 100);
    EXPECT_NEAR(bottle["x"].get<float>(), p.x, 0.01);
    EXPECT_NEAR(bottle["y"].get<float>(), p.y, 0.01);
    game().up(p);
}

TEST_F(BoyBackSpaTest, TheSoapPickLeavesTheBrushWhereItIs) {
    enter(kBoyBack);
    Json brush = node("whiteBrush.png");
    game().down(centreOf("backspa_spa_soap_move.png"));
    ASSERT_EQ(activeTool(), spa::kSoap);
    Json after = node("whiteBrush.png");
    EXPECT_EQ(after["x"], brush["x"]);
    EXPECT_EQ(after["y"], brush["y"]);
}

}  // namespace
}  // namespace game_test

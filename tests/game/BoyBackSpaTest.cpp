// The boy's back spa where it differs from the girl's: where a released
// stone goes, the mask bottle under the finger, the steamer's tag.
#include "BackSpaPlay.h"

namespace game_test {
namespace {

class BoyBackSpaTest : public BackSpaPlay {};

// Stones placed in reverse order (stone k on slot 5 - k): the boy's stone,
// released while it is being taken off, goes to slot k, its own.
TEST_F(BoyBackSpaTest, AReleasedStoneGoesToItsOwnSlot) {
    enter(kBoyBack);
    playUntil(5);
    for (int k = 0; k < spa::kStones; ++k) jumpStoneTo(spa::kStones - 1 - k);
    ASSERT_EQ(phase(), 6);
    game().wait(11.1);
    for (int k : {0, 4}) {
        game().drag(centreOf(stoneImage(k)), sceneCentre(), 4);
        Json stone = node(stoneImage(k));
        EXPECT_NEAR(stone["x"].get<float>(), slot(k).x, 0.01) << k;
        EXPECT_NEAR(stone["y"].get<float>(), slot(k).y, 0.01) << k;
    }
    // From its own slot it still goes into the basket (stone 4 lies above
    // stone 1 there, and the later stone wins the pick).
    dropStoneInBasket(4);
    EXPECT_EQ(node(stoneImage(4))["tag"], 10);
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

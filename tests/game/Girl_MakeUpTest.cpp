#include "WardrobeTest.h"

namespace game_test {
namespace {

constexpr int kGirlMakeUp = 7;
constexpr float W = 768, H = 1024;

class Girl_MakeUpTest : public WardrobeTest {};

// The make-up column stands 5 points further left than the dress-up's and is
// put back there on every category change.
TEST_F(Girl_MakeUpTest, ColumnStaysInPlaceAcrossCategories) {
    enterWardrobe(kGirlMakeUp);
    const pe::Rect arrival = listBox();
    EXPECT_EQ(arrival, pe::Rect(W - 160, H / 2 - 125, 160, 470));
    for (const char* name : {"mackup_pslips", "mackup_pseye"}) {
        SCOPED_TRACE(name);
        chooseCategory(name);
        EXPECT_EQ(listBox(), arrival);
        EXPECT_NEAR(box(node(thumbnail(name, 1))).getMaxY(), arrival.getMaxY(), 1.0f);
    }
}

TEST_F(Girl_MakeUpTest, LipstickChoiceIsWornAtItsPlace) {
    enterWardrobe(kGirlMakeUp);
    chooseCategory("mackup_pslips");
    chooseThumbnail("mackup_pslips", 5);
    const Json lips = node("mackup_pslips_5.png");
    EXPECT_FLOAT_EQ(lips["x"].get<float>(), W / 2 - 25);
    EXPECT_FLOAT_EQ(lips["y"].get<float>(), H / 2 + 22);
    EXPECT_EQ(lips["z"], 7);
    EXPECT_EQ(game().stored("mackup_pslips"), "5");
}

}  // namespace
}  // namespace game_test

#include "RunningSprites.h"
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

// The worn lashes close with the eyes: at an idle blink they are drawn
// folded down about the eye line, and open again with the eyes.
TEST_F(Girl_MakeUpTest, WornLashesCloseWithTheEyes) {
    enterWardrobe(kGirlMakeUp);
    chooseCategory("mackup_pseyelashes");
    chooseThumbnail("mackup_pseyelashes", 3);
    game().wait(2.0);  // the mirror look has played
    pe::Sprite* lashes = runningSprite("mackup_pseyelashes_3.png");
    ASSERT_NE(lashes, nullptr);
    bool folded = false, openAgain = false;
    for (int frame = 0; frame < 60 * 6 && !(folded && openAgain); ++frame) {
        game().frames(1);
        std::string face = state()["face"];
        bool shut = face != "open" && face != "smile" && face != "o";  // the eyes' pictures then are not open
        const pe::Affine& t = lashes->getDrawTransform();
        if (shut) {
            folded = folded || t.d < 0;
            EXPECT_LT(t.d, 0) << "shut eyes, lashes still up (frame " << frame << ", face " << face << ")";
        } else {
            openAgain = openAgain || folded;
            EXPECT_GT(t.d, 0) << "open eyes, lashes folded (frame " << frame << ")";
        }
    }
    EXPECT_TRUE(folded) << "no blink in six seconds";
    EXPECT_TRUE(openAgain);
}

}  // namespace
}  // namespace game_test

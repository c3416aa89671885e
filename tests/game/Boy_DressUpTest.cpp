/*
 * Checks the wardrobe's thumbnail column and navigation items through the dumped nodes. The
 * fixture reduces node boxes to a gap and button action counts to a list, which the first test
 * compares on arrival and after each choice. Those choices share one session, so each starts from
 * the state the previous one left.
 */
#include "WardrobeTest.h"
#include "app/ActivityChain.h"

namespace game_test {
namespace {

constexpr int kBoyDressUp = 12;
constexpr float W = 768;

class Boy_DressUpTest : public WardrobeTest {
protected:
    // Points between the first two thumbnails of the column.
    float thumbnailGap(const std::string& name) {
        const pe::Rect first = box(node(thumbnail(name, 1)));
        const pe::Rect second = box(node(thumbnail(name, 2)));
        // Y grows upwards and the first thumbnail is the higher one; an overlap would give a
        // negative gap.
        return first.getMinY() - second.getMaxY();
    }
    std::vector<int> pulses() {
        std::vector<int> out;
        // The order is fixed: {1, 0, 0} means one action on the hair button and none on the
        // others.
        for (const char* b : {"hair_btn.png", "pent_btn.png", "t_shirt_btn.png"}) out.push_back(node(b)["actions"]);
        return out;
    }
};

TEST_F(Boy_DressUpTest, ColumnGapPositionAndPulsePerCategory) {
    enterWardrobe(kBoyDressUp);
    EXPECT_FLOAT_EQ(thumbnailGap("hair"), 20) << "on arrival";
    EXPECT_FLOAT_EQ(listBox().getMinX(), W - 165);
    EXPECT_EQ(pulses(), (std::vector<int>{1, 0, 0}));

    struct Case {
        const char* category;
        float gap;
        float listX;
        std::vector<int> pulses;
    };
    // Hair returns mid-list to show its gap is then 30, not the 20 of arrival; the other two are
    // each reached from two different categories.
    const Case cases[] = {
        {"pent", 40, W - 165, {0, 0, 0}},
        {"t_shirt", 30, W - 155, {0, 0, 0}},
        {"hair", 30, W - 165, {1, 0, 0}},
        {"t_shirt", 30, W - 155, {0, 0, 0}},
        {"pent", 40, W - 165, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        chooseCategory(c.category);
        EXPECT_FLOAT_EQ(thumbnailGap(c.category), c.gap);
        EXPECT_FLOAT_EQ(listBox().getMinX(), c.listX);
        EXPECT_FLOAT_EQ(listBox().getMinY(), 1024 / 2 - 120);
        EXPECT_EQ(pulses(), c.pulses);
        // The glide has brought the first thumbnail to the top.
        EXPECT_NEAR(box(node(thumbnail(c.category, 1))).getMaxY(), listBox().getMaxY(), 1.0f);
    }
}

// The last of the ten activities: a next item only if the chain goes on after it.
TEST_F(Boy_DressUpTest, NextItemOnlyWhereTheChainGoesOn) {
    enterScene(kBoyDressUp);
    EXPECT_TRUE(findNode("setting_btn.png"));
    EXPECT_TRUE(findNode("right_btn.png"));
    // Comparing two booleans also demands the item's absence when the chain ends here.
    EXPECT_EQ(findNode("left_btn.png").has_value(), activities::nextOf(kBoyDressUp) != activities::kNone);
}

}  // namespace
}  // namespace game_test

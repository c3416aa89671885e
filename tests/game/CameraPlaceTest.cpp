// Where the camera button stands beside the character: its own spot while
// that is clear, else the nearest clear place around the character's box.
#include <gtest/gtest.h>

#include "overlays/CameraButton.h"

namespace {

constexpr pe::Size kButton{100, 110};
constexpr pe::Size kWin{768, 1024};
constexpr pe::Vec2 kSpot{65, 702};

TEST(CameraPlaceTest, TheButtonKeepsClearOfTheCharactersBox) {
    struct Case {
        const char* what;
        pe::Rect character;
        pe::Vec2 expected;
    } cases[] = {
        {"clear: its own spot", {124, 162, 520, 760}, kSpot},
        {"a wider picture: beside it on the left", {110, 162, 540, 760}, {110 - 4 - 50, 702}},
        {"no room on the left: beside it on the right", {60, 162, 520, 760}, {60 + 520 + 4 + 50, 702}},
        {"no room either side: above it", {20, 162, 728, 700}, {65, 162 + 700 + 4 + 55}},
        {"no room above: below it", {20, 300, 728, 724}, {65, 300 - 4 - 55}},
        {"nowhere clear: its own spot", {0, 0, 768, 1024}, kSpot},
    };
    for (const Case& c : cases) {
        const pe::Vec2 p = placeClearOf(kSpot, kButton, c.character, kWin);
        EXPECT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_EQ(p.y, c.expected.y) << c.what;
    }
}

}  // namespace

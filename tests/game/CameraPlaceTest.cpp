// What stands or is framed by the character's box: the camera button beside
// it (its own spot while that is clear, else the nearest clear place), and an
// activity card's picture around it.
#include <gtest/gtest.h>

#include "overlays/CameraButton.h"
#include "overlays/Photo.h"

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

// A card shows the whole character with a margin, in the card's shape, inside the window.
TEST(CameraPlaceTest, ACardFramesTheWholeCharacterInItsShape) {
    struct Case {
        const char* what;
        pe::Rect character;
        float aspect;
        pe::Rect expected;
    } cases[] = {
        {"as it is", {100, 200, 300, 400}, 0, {80, 180, 340, 440}},
        {"a wide leg: taller, shrunk where the window ends", {100, 200, 500, 400}, 0.5f, {94, 0, 512, 1024}},
        {"a tall girl: wider", {300, 100, 200, 780}, 0.5f, {195, 80, 410, 820}},
        {"at the edge: moved inside", {0, 0, 200, 200}, 1, {0, 0, 240, 240}},
    };
    for (const Case& c : cases) {
        const pe::Rect r = photo::cardFrame(kWin, c.character, c.aspect);
        EXPECT_NEAR(r.getMinX(), c.expected.getMinX(), 0.5f) << c.what;
        EXPECT_NEAR(r.getMinY(), c.expected.getMinY(), 0.5f) << c.what;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 0.5f) << c.what;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 0.5f) << c.what;
        if (c.aspect > 0) EXPECT_NEAR(r.size.width / r.size.height, c.aspect, 0.01f) << c.what;
    }
}

}  // namespace

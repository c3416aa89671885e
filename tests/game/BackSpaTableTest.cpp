// The boy's massage table, drawn in his back spa's background, stands in the
// middle of the screen on every screen shape, whole: found in the frame the
// player sees, along a row across the table's head end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "support/GameSession.h"
#include "support/ScreenFrame.h"

namespace game_test {
namespace {

// Across the table above the boy's shoulders, in design points: his head and
// the pillow lie in the middle, the table's white top at both sides.
constexpr float kRowY = 880;
constexpr float kTolerance = 3;  // design points

bool tableWhite(uint32_t rgba) {
    const int r = rgba & 255, g = (rgba >> 8) & 255, b = (rgba >> 16) & 255;
    return r > 240 && g > 240 && b > 240;
}

class BackSpaTableTest : public GameTest, public ::testing::WithParamInterface<pe::Size> {
protected:
    void TearDown() override {
        GameTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("pimbrella-table-" + std::to_string(getpid()));
};

TEST_P(BackSpaTableTest, TheBoysTableStandsWholeInTheMiddleOfTheScreen) {
    const pe::Size screen = GetParam();
    startGame({.screen = screen, .render = true});
    enterScene(9, 1.0);
    std::filesystem::create_directories(dir_);
    const Frame f = shootFrame(game(), dir_, "boy-back");
    ASSERT_GT(f.w, 0) << "no GL frame";

    pe::GLView* view = pe::Director::getInstance()->getOpenGLView();
    const float scale = view->getScaleX();
    const pe::Vec2 origin = view->getShownOrigin();
    const pe::Size shown = view->getShownSize();
    const int row = static_cast<int>(origin.y + (shown.height - kRowY) * scale);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, f.h);
    int left = -1, right = -1;
    for (int x = 0; x < f.w; ++x)
        if (tableWhite(f.at(x, row))) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0) << "no table in the row";
    const float leftPt = (left - origin.x) / scale, rightPt = (right + 1 - origin.x) / scale;
    EXPECT_NEAR((leftPt + rightPt) / 2, shown.width / 2, kTolerance) << "table from " << leftPt << " to " << rightPt;
    EXPECT_GT(leftPt, 0) << "cut by the left edge";
    EXPECT_LT(rightPt, shown.width) << "cut by the right edge";
    EXPECT_GT(rightPt - leftPt, shown.width / 2) << "the table is found, not a pillow";
}

INSTANTIATE_TEST_SUITE_P(EveryAspect, BackSpaTableTest,
                         ::testing::Values(pe::Size{768, 1024}, pe::Size{1080, 1920}, pe::Size{1080, 2340},
                                           pe::Size{1536, 2048}, pe::Size{1024, 768}, pe::Size{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
}  // namespace game_test

// A stroke stamps the brush spaced by its size, each stamp as opaque as the
// one-point stamps it stands for: after a rubbing drag the canvas must look
// as it did with a stamp at every point, within 16 of 255 on any pixel.
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "spa/SpaScene.h"
#include "support/GameSession.h"

namespace game_test {
namespace {

class StrokeLook : public GameTest {
protected:
    // An opaque canvas of the window's size rubbed by a drag through
    // `points`, its stamps `spacing` places apart; the same random turns.
    pe::PixelImage rubbed(const std::vector<pe::Vec2>& points, int spacing) {
        pe::Size win = pe::Director::getInstance()->getWinSize();
        pe::RenderTexture* canvas = pe::RenderTexture::create(int(win.width), int(win.height));
        canvas->setPosition(win.width / 2, win.height / 2);
        canvas->clear(1, 1, 1, 1);
        std::srand(7);
        for (size_t i = 1; i < points.size(); ++i) {
            canvas->begin();
            for (const spa::BrushStamp& run : spa::brushStamps(points[i], points[i - 1], spacing)) {
                pe::Sprite* stamp = pe::Sprite::create("whiteBrush.png");
                stamp->setPosition(run.at);
                stamp->setOpacity(spa::compoundedOpacity(20, run.covers));
                stamp->setRotation(float(std::rand() % 360));
                for (int j = 1; j < run.covers; ++j) std::rand();
                stamp->setBlendFunc({pe::blend::ZERO, pe::blend::ONE_MINUS_SRC_ALPHA});
                canvas->drawNode(stamp);
            }
            canvas->end();
        }
        return canvas->readPixels();
    }
};

TEST_F(StrokeLook, ASpacedStrokeRubsAsAStampAtEveryPointDid) {
    pe::HeadlessOptions options;
    options.render = true;
    startGame(options);
    pe::Vec2 middle{384, 600};
    // Thirty moves back and forth, drifting down, as a child rubs.
    std::vector<pe::Vec2> drag{middle};
    for (int i = 0; i < 30; ++i) drag.push_back(middle + pe::Vec2{float(i % 2 ? 60 : -60), float(i * 4 - 60)});
    pe::PixelImage everyPoint = rubbed(drag, 1);
    if (everyPoint.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    pe::PixelImage spaced = rubbed(drag, spa::stampSpacing(64));  // the brush's width
    ASSERT_GT(spa::stampSpacing(64), 1);
    ASSERT_EQ(everyPoint.rgba.size(), spaced.rgba.size());
    int worst = 0, rubbedPixels = 0;
    size_t at = 0;
    for (size_t i = 3; i < spaced.rgba.size(); i += 4) {
        rubbedPixels += everyPoint.rgba[i] < 128;
        if (int d = std::abs(int(spaced.rgba[i]) - int(everyPoint.rgba[i])); d > worst) worst = d, at = i / 4;
    }
    EXPECT_GT(rubbedPixels, 10000) << "the drag rubbed the canvas";
    EXPECT_LE(worst, 16) << "alpha differs by " << worst << " at pixel " << at % everyPoint.width << ", "
                         << at / everyPoint.width << " (from the top)";
}

}  // namespace
}  // namespace game_test

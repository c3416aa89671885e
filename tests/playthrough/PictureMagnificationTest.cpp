// The whole game played through on fine screens, upright and turned: every
// picture of the pack any frame shows is drawn at most 1.25 screen pixels a
// picture pixel, so the pack the screen chose is fine enough for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/GameHooks.h"
#include "autoplay/Autoplay.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/TextureCache.h"

namespace {

// Draws nothing: visits every frame as a GPU renderer would, at the
// window's pixels a point, so that each picture's magnification is noted.
class MagnificationWatch final : public pe::Renderer {
public:
    bool drawsPixels() const override { return true; }
    void drawTriangles(const pe::Texture*, const pe::Vertex*, int, const int*, int, pe::BlendFunc) override {}
    pe::Vec2 pixelsPerPoint() const override {
        const pe::GLView* view = pe::Director::getInstance()->getOpenGLView();
        return view ? pe::Vec2{view->getScaleX(), view->getScaleY()} : pe::Vec2{1, 1};
    }
    // Canvases draw here as on a GPU that holds them.
    bool ownsRenderTarget(const pe::Texture&) const override { return true; }
    bool createRenderTarget(pe::Texture&, pe::Size, const pe::PixelImage*) override { return true; }
};

struct Screen {
    const char* name;
    pe::Size pixels;
    int pack;
};

class PictureMagnification : public ::testing::TestWithParam<Screen> {};

TEST_P(PictureMagnification, NoPictureOfAnyScreenIsDrawnMoreThanAQuarterMagnified) {
    pe::HeadlessOptions headless;
    headless.screen = GetParam().pixels;
    headless.seed = 7;
    headless.echoLogToStderr = false;
    headless.keepEvents = false;
    pe::HeadlessSession session(headless, gameHeadlessHooks());
    pe::Director* director = pe::Director::getInstance();
    director->setRenderer(std::make_unique<MagnificationWatch>());
    int scene = -1;
    std::map<int, float> worst;  // by scene number
    session.setEventCallback([&](const pe::trace::Object& e) {
        if (e.value("ev", "") == "scene") scene = e.value("n", -1);
    });
    director->setFrameHook([&] {
        float m = director->getRenderer()->largestMagnification();
        worst[scene] = std::max(worst[scene], m);
    });
    autoplay::AutoplayReport report = autoplay::playGame(session, {});
    director->setFrameHook({});
    EXPECT_TRUE(report.allFinished());
    EXPECT_EQ(pe::TextureCache::instance().packScale(), GetParam().pack);
    ASSERT_GE(worst.size(), 12u) << "the splash, the front screens and every activity were drawn";
    for (const auto& [n, m] : worst) {
        EXPECT_GT(m, 0) << "scene " << n << " drew no picture";
        EXPECT_LE(m, pe::TextureCache::kMostMagnification) << "scene " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(FineScreens, PictureMagnification,
                         ::testing::Values(Screen{"tablet_1536x2048", {1536, 2048}, 2},
                                           Screen{"phone_1080x2340", {1080, 2340}, 2},
                                           Screen{"turned_tablet_2048x1536", {2048, 1536}, 2},
                                           Screen{"small_tablet_768x1024", {768, 1024}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

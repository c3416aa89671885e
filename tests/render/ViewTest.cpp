// The SDL window view: its GL context, screenshots, resizes and a renderer
// made again.
#include "RenderFixture.h"

#include "engine/core/Sprite.h"

namespace pe::test {
namespace {

using ViewTest = RenderTest;

TEST_F(ViewTest, TheContextHasTheBuffersTheAppAskedFor) {
    struct Want {
        SDL_GLattr attr;
        const char* name;
        int atLeast;
    } wants[] = {{SDL_GL_RED_SIZE, "red", 8},      {SDL_GL_GREEN_SIZE, "green", 8}, {SDL_GL_BLUE_SIZE, "blue", 8},
                 {SDL_GL_ALPHA_SIZE, "alpha", 8},  {SDL_GL_DEPTH_SIZE, "depth", 24}, {SDL_GL_STENCIL_SIZE, "stencil", 8}};
    // SDL may grant deeper buffers than were asked for, so each size is checked as a minimum.
    for (const Want& w : wants) {
        // Starting at -1 makes a query that writes nothing fail the check below.
        int value = -1;
        ASSERT_EQ(SDL_GL_GetAttribute(w.attr, &value), 0) << SDL_GetError();
        EXPECT_GE(value, w.atLeast) << w.name;
    }
    int samples = -1;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &samples);
    EXPECT_EQ(samples, 0);
}

TEST_F(ViewTest, AShotIsAnOpaquePngOfTheFrameTheRightWayUp) {
    // Alpha 128 makes the red half transparent, so the shot shows whether blending leaves the
    // saved pixels opaque.
    image("red.png", 16, 16, {255, 0, 0, 128});
    scene->addChild(LayerColor::create({10, 20, 30, 255}));
    Sprite* s = Sprite::create("red.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);  // the lower-left corner
    scene->addChild(s);
    std::filesystem::path png = assets / "shot.png";
    ASSERT_TRUE(view->saveFrame(png));

    SDL_Surface* raw = IMG_Load(png.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as R, G, B, A on any machine, which the lambda's p[0]
    // to p[3] rely on.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(shot->w, kW);
    ASSERT_EQ(shot->h, kH);
    auto px = [shot](int x, int row) {
        // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
        const uint8_t* p = static_cast<const uint8_t*>(shot->pixels) + row * shot->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // Surface rows count from the top, so kH - 4 lies near the bottom. Red is 255 * 128/255 + 10 *
    // 127/255, about 133; green and blue keep about half of 20 and 30.
    EXPECT_TRUE(near(px(4, kH - 4), {133, 10, 15, 255}));  // red at half over the layer, bottom left
    EXPECT_TRUE(near(px(4, 4), {10, 20, 30, 255}));        // the top left is the layer
    EXPECT_TRUE(near(px(kW - 4, kH - 4), {10, 20, 30, 255}));
    SDL_FreeSurface(shot);
}

TEST_F(ViewTest, ImagesDrawAgainAfterTheRendererIsMadeAgain) {
    image("green.png", 16, 16, {0, 255, 0, 255});
    Sprite* s = Sprite::create("green.png");
    s->setPosition(32, 32);
    scene->addChild(s);
    PixelImage before = frame();
    ASSERT_TRUE(near(at(before, 32, 32), {0, 255, 0, 255}));
    ASSERT_TRUE(view->recreateRenderer());
    // The sprite made before the change is drawn again without being reloaded, and the whole frame
    // must match byte for byte.
    EXPECT_EQ(frame().rgba, before.rgba);
    view->renderer()->onDeviceReset();
    EXPECT_EQ(frame().rgba, before.rgba);
}

TEST_F(ViewTest, AResizedWindowKeepsTheDesignWidthAndMapsPointsAnew) {
    SDL_SetWindowSize(view->window(), 128, 192);
    view->handleResize();
    Size frameSize = view->getFrameSize();
    if (frameSize != Size{128, 192}) GTEST_SKIP() << "this video driver does not resize hidden windows";
    // The width stays 64 points while the height follows the window's shape: 64 * 192 / 128 = 96.
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{64, 96}));
    EXPECT_EQ(view->screenToDesign({64, 96}), (Vec2{32, 48}));
    image("white.png", 4, 4, {255, 255, 255, 255});
    Sprite* s = Sprite::create("white.png");
    s->setPosition(10, 10);  // 2 pixels a point: pixels 16..23 from the left and the bottom
    scene->addChild(s);
    PixelImage shown = frame();
    ASSERT_EQ(shown.width, 128);
    // Pixel 20 falls inside 16..23 and pixel 26 just past it. The last row is 191, so 191 - 20
    // turns a height above the bottom into a row from the top.
    EXPECT_TRUE(near(pixelOf(shown, 20, 191 - 20), {255, 255, 255, 255}, 2, false));
    EXPECT_TRUE(near(pixelOf(shown, 26, 191 - 20), {0, 0, 0, 255}, 2, false));
}

}  // namespace
}  // namespace pe::test

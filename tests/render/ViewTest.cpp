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

// The scene made at 64 x 64 stays whole in a turned window; its backdrop, a
// tall picture red on the left and green on the right with a yellow lamp in
// its middle, goes on above and below it, and beside it as a band of its
// edge's colour that dims away from the scene, with no second lamp; what
// waits off the scene's edges stays unseen, and a sprite that may overhang
// shows whole while part of it lies inside.
TEST_F(ViewTest, ATurnedWindowShowsTheSceneWholeWithItsBackdropAroundIt) {
    const Color4B lamp{255, 255, 0, 255};
    writePng(assets / "backdrop.png", kW, 2 * kH, [lamp](int x, int y) {
        if (std::abs(x - kW / 2) < 6 && std::abs(y - kH) < 6) return lamp;
        return x < kW / 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
    });
    image("white.png", 4, 4, {255, 255, 255, 255});
    image("blue.png", 4, 4, {0, 0, 255, 255});
    Sprite* backdrop = Sprite::create("backdrop.png");
    backdrop->setPosition(kW / 2, kH / 2);
    backdrop->setBackdrop(true);
    scene->addChild(backdrop);
    auto add = [this](const char* image, Vec2 at, bool overhangs = false) {
        Sprite* s = Sprite::create(image);
        s->setPosition(at);
        s->setOverhangs(overhangs);
        scene->addChild(s);
    };
    add("blue.png", {10, 10});  // pixels 8..11 of the scene from its left and bottom
    add("white.png", {80, 32}, true);  // waiting beyond the right edge, even if it may overhang
    add("white.png", {32, 80});  // and above the top
    add("blue.png", {64, 50}, true);  // held at the right edge: half of it in the room

    struct Turn {
        Size window;
        Vec2 origin;  // the scene's top left in the frame
        struct Probe { int x, row; Color4B want; const char* what; };
        std::vector<Probe> probes;
    };
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const Turn turns[] = {
        {{128, 64}, {32, 0}, {{32 + 9, 63 - 9, blue, "the scene, moved to the middle"},
                              {31, 30, red, "the left room meets the scene in the left edge's colour"},
                              {96, 30, green, "the right room meets it in the right edge's colour"},
                              {112, 31, {0, 235, 0, 255}, "no parked sprite in the room, which dims outwards"},
                              {32 + 65, 63 - 50, blue, "the overhanging sprite whole, over the room"}}},
        {{64, 128}, {0, 32}, {{9, 32 + 63 - 9, blue, "the scene, moved to the middle"},
                              {5, 4, red, "above: the tall backdrop itself"},
                              {60, 124, green, "below: the tall backdrop itself"},
                              {31, 16, red, "no parked sprite above the top"}}},
    };
    for (const Turn& t : turns) {
        view->resizeFrame(t.window);
        if (view->getFrameSize() != t.window) GTEST_SKIP() << "this video driver does not resize hidden windows";
        EXPECT_EQ(view->getShownSize(), (Size{kW, kH}));
        EXPECT_EQ(view->getShownOrigin(), t.origin);
        PixelImage shown = frame();
        ASSERT_EQ(shown.width, t.window.width);
        for (const auto& p : t.probes) EXPECT_TRUE(near(pixelOf(shown, p.x, p.row), p.want, 12, false)) << p.what;
        int lamps = 0;
        for (int row = 0; row < t.window.height; ++row)
            for (int x = 0; x < t.window.width; ++x) lamps += near(pixelOf(shown, x, row), lamp, 40, false);
        EXPECT_LE(lamps, 12 * 12) << "the lamp shows once, in the scene, never again in the room";
        EXPECT_GT(lamps, 0) << "the lamp shows in the scene";
        saveForLooking(t.window.width > t.window.height ? "turned-wide.png" : "turned-tall.png");
        EXPECT_EQ(view->screenToDesign({t.origin.x + 10, t.origin.y + 54}), (Vec2{10, 10}));
    }
}

}  // namespace
}  // namespace pe::test

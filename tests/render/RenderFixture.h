// A hidden SDL window on the offscreen driver with the GL renderer, a
// running scene of the same size in points (one pixel a point), and a
// temporary asset folder for images the tests paint themselves.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/io/Assets.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace pe::test {

// RenderTest sets up the engine afresh for each test: SetUp resets the director, points the asset
// root at a new folder and opens the window before it installs the view and the scene, and
// TearDown undoes this. Tests paint files with image(), take a picture with frame(), pick pixels
// with at() and compare them with near(). When there is no GL renderer, SetUp skips before the
// scene exists, so a derived SetUp has to ask IsSkipped() before going on. makeTempDir lets
// mkdtemp fill in the pattern in place and returns an empty path when that fails.
inline std::filesystem::path makeTempDir(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    char* dir = mkdtemp(pattern.data());
    return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// Writes a PNG painted by `paint(x, y)` (y = 0 is the top row).
inline void writePng(const std::filesystem::path& file, int w, int h, const std::function<Color4B(int, int)>& paint) {
    std::filesystem::create_directories(file.parent_path());
    // This format puts the bytes in memory as r, g, b, a on any byte order, which the writes
    // through px rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // ASSERT macros return from the enclosing function, so this one has to stay void, and a
    // failure here ends only the writing and not the calling test.
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            // Rows are stepped by the pitch, since a surface may pad them beyond w * 4 bytes.
            auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The row counts from the top of the image. at() passes 63 - y in a 64-row picture, so design y =
// 4 reads row 59.
inline Color4B pixelOf(const PixelImage& img, int x, int row) {
    const uint8_t* p = img.at(x, row);
    return {p[0], p[1], p[2], p[3]};
}

// Channels within `tol` of each other.
inline ::testing::AssertionResult near(Color4B got, Color4B want, int tol = 2, bool alpha = true) {
    // The channels arrive as int, so the difference can go below zero without wrapping.
    auto off = [tol](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || (alpha && off(got.a, want.a)))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                             << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kW = 64;
    static constexpr int kH = 64;

    void SetUp() override {
        Director::reset();
        assets = makeTempDir("pimbrella-render-");
        previousRoot = assetRoot();
        setAssetRoot(assets);
        view = SdlWindowView::create("render test", {kW, kH}, false);
        // The view is tested first because isGlRenderer() reads through it.
        if (!view || !isGlRenderer())
            GTEST_SKIP() << "the offscreen video driver gives no GL renderer here (" << SDL_GetError()
                         << "); pixel checks need one";
        Director* d = Director::getInstance();
        d->setOpenGLView(view);
        // A design size equal to the window size is what makes one point one pixel.
        view->setDesignResolutionSize(kW, kH, ResolutionPolicy::FIXED_WIDTH);
        scene = Scene::create();
        d->runWithScene(scene);
    }

    void TearDown() override {
        Director::reset();
        setAssetRoot(previousRoot);
        // The error code keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    bool isGlRenderer() const {
        SdlRenderer* r = view->renderer();
        SDL_RendererInfo info;
        if (!r || SDL_GetRendererInfo(r->sdlRenderer(), &info) != 0) return false;
        // Comparing six characters accepts "opengl" as well as names that go on from it, such as
        // "opengles2".
        return std::strncmp(info.name, "opengl", 6) == 0;
    }

    void image(const std::string& name, int w, int h, Color4B c) {
        writePng(assets / name, w, h, [c](int, int) { return c; });
    }

    PixelImage frame() {
        PixelImage img;
        // An ASSERT cannot be used in a function that returns a value, so after a failed read the
        // test goes on with whatever img holds.
        EXPECT_TRUE(view->readFrame(img));
        return img;
    }
    // The pixel whose lower-left corner is the design point (x, y).
    static Color4B at(const PixelImage& img, int x, int y) { return pixelOf(img, x, img.height - 1 - y); }

    void saveForLooking(const char* name) {
        // Does nothing unless the variable names a folder, so ordinary runs write no pictures.
        if (const char* dir = std::getenv("PIMBRELLA_RENDER_SHOTS")) view->saveFrame(std::filesystem::path(dir) / name);
    }

    std::filesystem::path assets, previousRoot;
    SdlWindowView* view = nullptr;
    Scene* scene = nullptr;
};

}  // namespace pe::test

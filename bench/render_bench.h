// Shared set-up of the rendering benchmarks: a hidden 768 x 1366 window on
// the offscreen driver (a 1080 x 1920 phone's design window), painted test
// images in a temporary asset folder, and a way to wait for the GPU.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/io/Assets.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace pe::bench {

constexpr int kWidth = 768;
constexpr int kHeight = 1366;

inline void writePng(const std::filesystem::path& file, int w, int h, const std::function<Color4B(int, int)>& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// A soft round brush, as the erase stamps use.
inline Color4B softDisc(int x, int y, int size) {
    float r = size / 2.0f, dx = x + 0.5f - r, dy = y + 0.5f - r;
    float d = std::sqrt(dx * dx + dy * dy) / r;
    return {255, 255, 255, static_cast<uint8_t>(d >= 1 ? 0 : (1 - d) * 255)};
}

class Window {
public:
    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char pattern[] = "/tmp/pimbrella-bench-XXXXXX";
        assets_ = mkdtemp(pattern);
        setAssetRoot(assets_);
        Director::reset();
        view_ = SdlWindowView::create("bench", {kWidth, kHeight}, false);
        if (!view_) return;
        Director::getInstance()->setOpenGLView(view_);
        view_->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_WIDTH);
        finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    ~Window() {
        Director::reset();
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }
    bool ok() const { return view_ != nullptr; }
    const std::filesystem::path& assets() const { return assets_; }

    // Waits until the GPU has done all drawing sent so far.
    void waitForGpu() {
        Director::getInstance()->getRenderer()->flush();
        if (finish_) finish_();
    }

private:
    std::filesystem::path assets_;
    SdlWindowView* view_ = nullptr;
    void (*finish_)() = nullptr;
};

}  // namespace pe::bench

// Shared set-up of the game benchmarks: the game started as the platform
// starts it (entry point, launch finished, splash) on a hidden offscreen GL
// window or on the null renderer, silent, with a scratch store and no trace,
// so that nothing but the game and the engine is timed; touches go through
// the engine's dispatcher as a device's would.
//
// Every timed event is also kept as a sample: the reports give the median
// and the 90th percentile of single events (counters median_us, p90_us),
// besides the benchmark library's mean.
#pragma once

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/GameHooks.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/base/Log.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/io/Store.h"
#include "engine/core/Renderer.h"

namespace gamebench {

// The GL benchmarks draw 768 x 1366 pixels: a tall phone's design window at scale 1.
inline constexpr pe::Size kTallScreen{768, 1366};

// Gl: a hidden offscreen window; Window: a shown one (an X display is needed).
enum class Drawing { Null, Gl, Window };

class Game {
public:
    explicit Game(Drawing drawing, pe::Size screen = kTallScreen) {
        char pattern[] = "/tmp/pimbrella-gamebench-XXXXXX";
        if (const char* dir = mkdtemp(pattern)) scratch_ = dir;
        pe::installSdlPlatform();
        pe::setLogToStderr(false);  // a device writes these lines to its log; not timed here
        pe::setUserStoreFile(scratch_ / "UserDefault.xml");
        pe::setAudioEngine(std::make_unique<pe::NullAudio>());
        if (drawing != Drawing::Null) {
            pe::GLView::setFactory([this, screen, drawing](const std::string& title) -> pe::GLView* {
                window_ = pe::SdlWindowView::create(title, screen, drawing == Drawing::Window);
                return window_ ? static_cast<pe::GLView*>(window_) : pe::GLView::createHeadless(title, screen);
            });
        } else {
            pe::GLView::setFactory([screen](const std::string& title) { return pe::GLView::createHeadless(title, screen); });
        }
        pe::Director::reset();
        gameHeadlessHooks().start();
        settle();
        finish_ = window_ ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    }
    ~Game() {
        pe::Director::reset();
        pe::GLView::setFactory({});
        pe::setAudioEngine(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // True when a GL window was asked for and made.
    bool drawsPixels() const { return pe::Director::getInstance()->getRenderer()->drawsPixels(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) pe::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // The router's scene change, up to the new scene running.
    void route(int n) {
        GameController::getInstance()->createScene(n, 0, 0);
        settle();
    }
    void touch(pe::TouchPhase phase, pe::Vec2 p) {
        pe::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
        settle();
    }
    // Waits until the GPU has done all drawing sent so far.
    void waitForGpu() {
        pe::Director::getInstance()->getRenderer()->flush();
        if (finish_) finish_();
    }
    pe::Scene* scene() const { return pe::Director::getInstance()->getRunningScene(); }
    // The GL driver drawing the frames ("" without one).
    std::string glRenderer() const {
        using GetString = const unsigned char* (*)(unsigned);
        auto get = window_ ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
        return name ? reinterpret_cast<const char*>(name) : "";
    }

private:
    // What a host does after every input event: the scene change asked for
    // takes place and the objects released meanwhile go.
    static void settle() {
        pe::Director::getInstance()->applyPendingScene();
        pe::AutoreleasePool::instance().drain();
    }

    std::filesystem::path scratch_;
    pe::SdlWindowView* window_ = nullptr;
    void (*finish_)() = nullptr;
};

// Every node of a subtree, depth first.
inline void forEachNode(pe::Node* n, const std::function<void(pe::Node*)>& f) {
    f(n);
    for (pe::Node* c : n->getChildren()) forEachNode(c, f);
}
inline int countNodes(pe::Node* n) {
    int count = 0;
    forEachNode(n, [&](pe::Node*) { ++count; });
    return count;
}

// Single-event samples of a benchmark, reported as counters.
class Samples {
public:
    using Clock = std::chrono::steady_clock;
    void add(Clock::duration d) { us_.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    // Times `f` once: a sample, and the benchmark's manual iteration time.
    template <class F>
    void time(benchmark::State& state, F&& f) {
        auto t0 = Clock::now();
        f();
        auto d = Clock::now() - t0;
        add(d);
        state.SetIterationTime(std::chrono::duration<double>(d).count());
    }
    void report(benchmark::State& state) {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        state.counters["median_us"] = at(0.5);
        state.counters["p90_us"] = at(0.9);
        state.counters["max_us"] = us_.back();
    }

private:
    double at(double q) const { return us_[std::min(us_.size() - 1, static_cast<size_t>(q * (us_.size() - 1) + 0.5))]; }
    std::vector<double> us_;
};

}  // namespace gamebench

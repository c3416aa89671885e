#include "engine/backends/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/backends/web/WebPage.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/FrameStep.h"

namespace pe::web {

namespace {

double nowSeconds() { return emscripten_get_now() / 1000.0; }

// Every finger a touch of its own; the browser's keys and window focus are
// the page's, not the game's.
constexpr SdlInputOptions kCanvasInput{true, false, false};
constexpr size_t kKeptFrameTimes = 600;

class WebLoop {
public:
    WebLoop(SdlWindowView& view, LoopCallbacks callbacks)
        : view_(&view), step_(stepCallbacks(std::move(callbacks))), input_(view, kCanvasInput) {
        view_->retain();
    }

    // One animation frame of the page: the canvas's events, then a frame.
    void frame() {
        double now = nowSeconds();
        double elapsed = now - last_;
        last_ = now;
        double start = emscripten_get_now();
        step_.step(input_, elapsed);
        if (step_.inBackground()) return;
        if (measure_) {
            // Until the GPU has drawn it, as the native figure: reading a pixel
            // back waits for that (Chromium's finish() does not).
            EM_ASM({
                var pixel = new Uint8Array(4);
                GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, pixel);
            });
            frameTimes_.push_back(emscripten_get_now() - start);
            if (frameTimes_.size() > kKeptFrameTimes) frameTimes_.erase(frameTimes_.begin());
        }
        if (!firstFrameMarked_) {
            firstFrameMarked_ = true;
            EM_ASM(performance.mark('pimbrella-first-frame'));
        }
    }

    // The last frames' times in milliseconds, while ?frametimes measures them.
    const std::vector<double>& frameTimes() const { return frameTimes_; }

    void visibility(bool hidden) {
        if (hidden) {
            if (step_.inBackground()) return;
            input_.enterBackground(step_);
            emscripten_pause_main_loop();
            SDL_PauseAudio(1);  // a hidden page is silent, as an app in the background
        } else {
            if (!step_.inBackground()) return;
            last_ = nowSeconds();  // the hidden time is not game time
            SDL_PauseAudio(0);
            input_.enterForeground(step_);
            emscripten_resume_main_loop();
        }
    }

private:
    static FrameStep::Callbacks stepCallbacks(LoopCallbacks c) {
        FrameStep::Callbacks out;
        out.onBackground = std::move(c.onBackground);
        out.onForeground = std::move(c.onForeground);
        out.afterFrame = std::move(c.afterFrame);
        return out;
    }

    SdlWindowView* view_;
    FrameStep step_;
    SdlEventPump input_;
    double last_ = nowSeconds();
    bool measure_ = pageOptions().frameTimes;
    std::vector<double> frameTimes_;
    bool firstFrameMarked_ = false;
};

WebLoop*& theLoop() {
    static WebLoop* loop = nullptr;
    return loop;
}

}  // namespace

bool startLoop(LoopCallbacks callbacks) {
    auto* view = dynamic_cast<SdlWindowView*>(Director::getInstance()->getOpenGLView());
    if (!view) {
        log("page: the director has no window view; nothing can be drawn");
        return false;
    }
    theLoop() = new WebLoop(*view, std::move(callbacks));  // lives as long as the page
    onVisibilityChange([](bool hidden) { theLoop()->visibility(hidden); });
    emscripten_set_main_loop([] { theLoop()->frame(); }, 0, 0);
    if (pageHidden()) theLoop()->visibility(true);
    return true;
}

}  // namespace pe::web

// ?frametimes: the last frames' times (ms, each until the GPU finished it) as
// a JSON array, for the benchmarks; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pimbrella_frame_times() {
    static std::string text;
    text = "[";
    if (pe::web::theLoop())
        for (double t : pe::web::theLoop()->frameTimes()) text += (text.size() > 1 ? "," : "") + std::to_string(t);
    text += "]";
    return text.c_str();
}

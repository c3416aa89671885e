#include "engine/backends/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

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
        step_.step(input_, elapsed);
    }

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

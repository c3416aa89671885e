#include "engine/backends/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <map>

#include "engine/backends/web/WebPage.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/base/Log.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/render/RenderTexture.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace pe::web {

namespace {

constexpr int kMouseFinger = 0;
constexpr double kLongestFrame = 0.1;  // a stalled tab is not replayed as time

class WebLoop {
public:
    WebLoop(SdlWindowView& view, LoopCallbacks callbacks) : view_(&view), callbacks_(std::move(callbacks)) {
        view_->retain();
    }

    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
            AutoreleasePool::instance().drain();
        }
        double now = emscripten_get_now() / 1000.0;
        double elapsed = std::clamp(now - last_, 0.0, kLongestFrame);
        last_ = now;
        if (!background_) Director::getInstance()->mainLoop(static_cast<float>(elapsed));
        if (callbacks_.afterFrame) callbacks_.afterFrame();
    }

    void visibility(bool hidden) {
        if (hidden) enterBackground();
        else enterForeground();
    }

private:
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_FINGERDOWN: finger(TouchPhase::Began, e.tfinger); break;
            case SDL_FINGERMOTION: finger(TouchPhase::Moved, e.tfinger); break;
            case SDL_FINGERUP: finger(TouchPhase::Ended, e.tfinger); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    mouse(TouchPhase::Began, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) mouse(TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    mouse(TouchPhase::Ended, e.button.x, e.button.y);
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view_->handleResize();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (SdlRenderer* r = view_->renderer()) r->onDeviceReset();
                break;
            default: break;
        }
    }

    // SDL gives a finger's place as a fraction of the canvas.
    void finger(TouchPhase phase, const SDL_TouchFingerEvent& f) {
        if (background_) return;
        int id = 0;
        if (phase == TouchPhase::Began) {
            if (fingers_.count(f.fingerId)) return;
            id = freeFingerId();
            fingers_[f.fingerId] = id;
        } else {
            auto it = fingers_.find(f.fingerId);
            if (it == fingers_.end()) return;  // began before the page went to the background
            id = it->second;
            if (phase == TouchPhase::Ended) fingers_.erase(it);
        }
        Size frame = view_->getFrameSize();
        dispatch(phase, id, {f.x * frame.width, f.y * frame.height});
    }

    // Mouse places are window points; the view maps output pixels.
    void mouse(TouchPhase phase, int x, int y) {
        if (background_) return;
        int winW = 1, winH = 1;
        SDL_GetWindowSize(view_->window(), &winW, &winH);
        Size frame = view_->getFrameSize();
        dispatch(phase, kMouseFinger,
                 {static_cast<float>(x) * frame.width / std::max(winW, 1), static_cast<float>(y) * frame.height / std::max(winH, 1)});
    }

    void dispatch(TouchPhase phase, int id, Vec2 pixels) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, view_->screenToDesign(pixels));
    }

    // Touches take the lowest free number above the mouse's.
    int freeFingerId() const {
        for (int id = kMouseFinger + 1;; ++id) {
            bool used = false;
            for (const auto& [sdl, mine] : fingers_) used = used || mine == id;
            if (!used) return id;
        }
    }

    void enterBackground() {
        if (background_) return;
        background_ = true;
        if (mouseDown_ || !fingers_.empty()) {
            mouseDown_ = false;
            fingers_.clear();
            Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        }
        // The browser may drop the WebGL context of a hidden page: canvases keep their pixels.
        if (SdlRenderer* r = view_->renderer()) RenderTexture::preserveAll(*r);
        emscripten_pause_main_loop();
        if (callbacks_.onBackground) callbacks_.onBackground();
        AutoreleasePool::instance().drain();
    }

    void enterForeground() {
        if (!background_) return;
        background_ = false;
        last_ = emscripten_get_now() / 1000.0;  // the hidden time is not game time
        if (callbacks_.onForeground) callbacks_.onForeground();
        AutoreleasePool::instance().drain();
        emscripten_resume_main_loop();
    }

    SdlWindowView* view_;
    LoopCallbacks callbacks_;
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
    bool background_ = false;
    double last_ = emscripten_get_now() / 1000.0;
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

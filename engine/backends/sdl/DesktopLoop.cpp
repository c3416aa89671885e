#include "engine/backends/sdl/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/host/Application.h"
#include "engine/base/Log.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/render/RenderTexture.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace pe {

namespace {

constexpr int kFinger = 0;
constexpr double kLongestFrame = 0.1;  // a stall (debugger, dragging the window) is not replayed as time

class DesktopLoop {
public:
    DesktopLoop(SdlWindowView& view, DesktopCallbacks callbacks) : view_(view), callbacks_(std::move(callbacks)) {}

    int run() {
        Director* director = Director::getInstance();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double untilNextFrame = 0;
        while (!quit_ && !director->hasEnded()) {
            waitForEvents(untilNextFrame);
            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - last) / frequency;
            double interval = std::max(director->getAnimationInterval(), 0.001);
            if (elapsed < interval) {
                untilNextFrame = interval - elapsed;
                continue;
            }
            last = now;
            untilNextFrame = interval;
            if (!background_) director->mainLoop(static_cast<float>(std::min(elapsed, kLongestFrame)));
        }
        return 0;
    }

private:
    void waitForEvents(double seconds) {
        SDL_Event e;
        int ms = static_cast<int>(seconds * 1000);
        if (ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e)) {
            handleAndDrain(e);
            while (SDL_PollEvent(&e)) handleAndDrain(e);
        }
    }

    // Objects let go of by a handler are freed after each event, as after each frame.
    void handleAndDrain(const SDL_Event& e) {
        handle(e);
        AutoreleasePool::instance().drain();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
                    fingerDown_ = true;
                    touch(TouchPhase::Began, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown_) touch(TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                    fingerDown_ = false;
                    touch(TouchPhase::Ended, e.button.x, e.button.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: key(e.key); break;
            case SDL_WINDOWEVENT: window(e.window); break;
            case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (SdlRenderer* r = view_.renderer()) r->onDeviceReset();
                break;
            default: break;
        }
    }

    void touch(TouchPhase phase, int x, int y) {
        // Mouse coordinates are window points; the view maps output pixels.
        int winW = 1, winH = 1, outW = 1, outH = 1;
        SDL_GetWindowSize(view_.window(), &winW, &winH);
        if (SdlRenderer* r = view_.renderer()) SDL_GetRendererOutputSize(r->sdlRenderer(), &outW, &outH);
        else outW = winW, outH = winH;
        Vec2 pixels{static_cast<float>(x) * outW / std::max(winW, 1), static_cast<float>(y) * outH / std::max(winH, 1)};
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, kFinger, view_.screenToDesign(pixels));
    }

    void key(const SDL_KeyboardEvent& k) {
        if (k.repeat) return;
        KeyCode code;
        switch (k.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK: code = KeyCode::BACK; break;
            case SDLK_MENU: code = KeyCode::MENU; break;
            default: return;
        }
        Director::getInstance()->getEventDispatcher()->dispatchKey(code, k.type == SDL_KEYDOWN);
    }

    void window(const SDL_WindowEvent& w) {
        if (w.windowID != view_.windowId()) return;
        switch (w.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: view_.handleResize(); break;
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            default: break;
        }
    }

    void enterBackground() {
        if (background_) return;
        background_ = true;
        if (fingerDown_) {
            fingerDown_ = false;
            Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        }
        // A device may drop the GL context now: canvases keep their pixels.
        if (SdlRenderer* r = view_.renderer()) RenderTexture::preserveAll(*r);
        if (callbacks_.onBackground) callbacks_.onBackground();
        else if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    }

    void enterForeground() {
        if (!background_) return;
        background_ = false;
        if (callbacks_.onForeground) callbacks_.onForeground();
        else if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    }

    SdlWindowView& view_;
    DesktopCallbacks callbacks_;
    bool quit_ = false;
    bool fingerDown_ = false;
    bool background_ = false;
};

}  // namespace

int runDesktopLoop(DesktopCallbacks callbacks) {
    auto* view = dynamic_cast<SdlWindowView*>(Director::getInstance()->getOpenGLView());
    if (!view) {
        log("desktop loop: the director has no window view");
        return 1;
    }
    RefPtr<SdlWindowView> keep(view);
    return DesktopLoop(*view, std::move(callbacks)).run();
}

}  // namespace pe

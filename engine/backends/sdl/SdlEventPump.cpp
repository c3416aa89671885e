/*
 * Drains SDL's event queue and turns each event into a call on the FrameStep. Both pump and
 * waitAndPump feed handle, which sorts events by type and leaves positions to mouse and finger,
 * where they become design points. mouseDown_ and fingers_ remember what is held, so that a move
 * or release with no known press is dropped. enterBackground empties both, which cuts off touches
 * that were under way when the app left.
 */
#include "engine/backends/sdl/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/core/Director.h"

namespace pe {

namespace {

constexpr int kMouseFinger = 0;

bool fromTouch(uint32_t which) { return which == SDL_TOUCH_MOUSEID; }

}  // namespace

SdlEventPump::SdlEventPump(SdlWindowView& view, SdlInputOptions options) : view_(view), options_(options) {}

void SdlEventPump::pump(FrameStep& step) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, step);
}

void SdlEventPump::waitAndPump(FrameStep& step, double seconds) {
    SDL_Event e;
    // Cut down to whole milliseconds, so the wait does not run past the deadline by rounding:
    // 0.0167 s waits 16 ms, and anything under 1 ms only polls.
    int ms = static_cast<int>(seconds * 1000);
    if (ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e)) {
        // The wait has already taken this event off the queue, so it is handled here before pump
        // fetches the rest.
        handle(e, step);
        pump(step);
    }
}

void SdlEventPump::handle(const SDL_Event& e, FrameStep& step) {
    switch (e.type) {
        case SDL_QUIT: step.quit(); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports a touch as a mouse event; without this test one touch would arrive
            // twice, as finger 0 and under its own id. With fingers off these events pass, and a
            // touch acts as the mouse.
            if (options_.fingers && fromTouch(e.button.which)) break;
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                mouse(step, static_cast<int>(TouchPhase::Began), e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (options_.fingers && fromTouch(e.motion.which)) break;
            if (mouseDown_) mouse(step, static_cast<int>(TouchPhase::Moved), e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (options_.fingers && fromTouch(e.button.which)) break;
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                mouse(step, static_cast<int>(TouchPhase::Ended), e.button.x, e.button.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!options_.fingers) break;
            finger(step,
                   static_cast<int>(e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                    : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved),
                   e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats are dropped, so a key held down gives one press and one release.
            if (!options_.keys || e.key.repeat) break;
            SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) step.key(KeyCode::BACK, e.type == SDL_KEYDOWN);
            else if (sym == SDLK_MENU) step.key(KeyCode::MENU, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.windowID != view_.windowId()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (options_.windowStates) enterBackground(step);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (options_.windowStates) enterForeground(step);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: step.deliver([this] { view_.handleResize(); }); break;
                // The window's picture was lost (uncovered without a compositor).
                case SDL_WINDOWEVENT_EXPOSED: Director::getInstance()->redrawNextFrame(); break;
                // SDL sends SDL_QUIT as well when the last window closes; while another window is
                // open, this event alone ends the step.
                case SDL_WINDOWEVENT_CLOSE: step.quit(); break;
                default: break;
            }
            break;
        // The app events act whatever windowStates says; that option covers only the window events
        // above.
        case SDL_APP_WILLENTERBACKGROUND: enterBackground(step); break;
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(step); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (SdlRenderer* r = view_.renderer()) r->onDeviceReset();
            break;
        default: break;
    }
    // Objects let go of by a handler are freed after each event, as after each frame.
    FrameStep::settle();
}

void SdlEventPump::mouse(FrameStep& step, int phase, int x, int y) {
    if (step.inBackground()) return;
    // SDL gives the mouse in window points, which can differ from pixels on a high-density
    // display, hence the two conversions.
    step.touch(static_cast<TouchPhase>(phase), kMouseFinger, view_.screenToDesign(view_.windowPointToPixels(x, y)));
}

// SDL gives a finger's place as a fraction of the window.
void SdlEventPump::finger(FrameStep& step, int phase, int64_t sdlFinger, float x, float y) {
    if (step.inBackground()) return;
    int id = 0;
    if (static_cast<TouchPhase>(phase) == TouchPhase::Began) {
        // A second press for a finger already held is ignored, so it keeps its id.
        if (fingers_.count(sdlFinger)) return;
        id = freeFingerId();
        fingers_[sdlFinger] = id;
    } else {
        auto it = fingers_.find(sdlFinger);
        if (it == fingers_.end()) return;  // began before the app went to the background
        id = it->second;
        // Frees the id for the next finger; the local copy still serves the touch call below.
        if (static_cast<TouchPhase>(phase) == TouchPhase::Ended) fingers_.erase(it);
    }
    // On an 800 x 600 frame, the fractions (0.5, 0.25) become the point (400, 150).
    Size frame = view_.getFrameSize();
    step.touch(static_cast<TouchPhase>(phase), id, view_.screenToDesign({x * frame.width, y * frame.height}));
}

// Tries ids upward from 1, as 0 belongs to the mouse, and takes the first that no held finger has:
// with 1 and 3 held it returns 2. The map is finite, so the loop ends.
int SdlEventPump::freeFingerId() const {
    for (int id = kMouseFinger + 1;; ++id) {
        bool used = false;
        for (const auto& [sdl, mine] : fingers_) used = used || mine == id;
        if (!used) return id;
    }
}

void SdlEventPump::enterBackground(FrameStep& step) {
    // Minimising can bring a focus loss too; the second signal stops here, so background() is not
    // called again.
    if (step.inBackground()) return;
    if (mouseDown_ || !fingers_.empty()) {
        // With the held state gone, later moves and releases of these touches find no match and
        // are dropped.
        mouseDown_ = false;
        fingers_.clear();
        step.cancelTouches();
    }
    step.background();
}

// Nothing held is restored: a finger still down since before leaving must lift and press again to
// count.
void SdlEventPump::enterForeground(FrameStep& step) { step.foreground(); }

}  // namespace pe

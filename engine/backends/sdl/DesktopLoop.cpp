#include "engine/backends/sdl/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/host/FrameStep.h"
#include "engine/io/Store.h"

namespace pe {

namespace {

// Waits for events between frames, and steps a frame at each deadline, one
// animation interval after the last deadline (not after the end of the
// last frame's work, which would add its time to every interval), with the
// time measured since the last frame. A loop that fell behind by more than
// an interval starts counting again from now rather than catching up.
int runPaced(FrameStep& step, SdlEventPump& input, const std::function<void()>& afterFrame) {
    Director* director = Director::getInstance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    double last = seconds();
    double deadline = last + director->getAnimationInterval();
    while (!step.hasEnded()) {
        double interval = std::max(director->getAnimationInterval(), 0.001);
        // Events wake the wait, which counts whole milliseconds (rounded
        // down); the last fraction of one is slept.
        double wait = deadline - seconds();
        if (wait >= 0.001) {
            input.waitAndPump(step, wait);
            continue;
        }
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        input.pump(step);
        if (step.hasEnded()) break;
        double now = seconds();
        step.frame(now - last);
        last = now;
        if (afterFrame) afterFrame();
        deadline += interval;
        if (deadline < now) deadline = now + interval;
    }
    return 0;
}

}  // namespace

int runDesktopLoop(DesktopCallbacks callbacks) {
    auto* view = dynamic_cast<SdlWindowView*>(Director::getInstance()->getOpenGLView());
    if (!view) {
        log("desktop loop: the director has no window view");
        return 1;
    }
    RefPtr<SdlWindowView> keep(view);
    FrameStep::Callbacks stepCallbacks;
    stepCallbacks.onBackground = std::move(callbacks.onBackground);
    stepCallbacks.onForeground = std::move(callbacks.onForeground);
    FrameStep step(std::move(stepCallbacks));
    SdlEventPump input(*view);
    int status = runPaced(step, input, callbacks.afterFrame);
    flushUserStore();  // what the last input stored
    return status;
}

}  // namespace pe

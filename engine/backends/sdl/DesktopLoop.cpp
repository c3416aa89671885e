#include "engine/backends/sdl/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/host/FrameStep.h"
#include "engine/io/Store.h"

namespace pe {

namespace {

// Waits for events between frames, and steps a frame each animation
// interval with the time measured since the last one.
int runPaced(FrameStep& step, SdlEventPump& input) {
    Director* director = Director::getInstance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double untilNextFrame = 0;
    while (!step.hasEnded()) {
        input.waitAndPump(step, untilNextFrame);
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        double interval = std::max(director->getAnimationInterval(), 0.001);
        if (elapsed < interval) {
            untilNextFrame = interval - elapsed;
            continue;
        }
        last = now;
        untilNextFrame = interval;
        step.frame(elapsed);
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
    int status = runPaced(step, input);
    flushUserStore();  // what the last input stored
    return status;
}

}  // namespace pe

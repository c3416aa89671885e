// The desktop's way of calling the frame step (FrameStep.h): a blocking
// loop that waits for SDL's events between frames and hands them over
// (SdlEventPump: the mouse as finger 0, Escape and the back key as back,
// minimising and focus loss as the background, closing the window to end),
// and steps one frame at each deadline, an animation interval of the
// director after the last one, with the measured time (at most 0.1 s a
// frame); where the window syncs to the display, presenting waits for it.
#pragma once

#include <functional>

namespace pe {

struct DesktopCallbacks {
    // Default (empty): the running Application's background / foreground callbacks.
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    // After every frame stepped (a benchmark takes its time).
    std::function<void()> afterFrame;
};

// Runs until the window closes or the director ends; the exit status
// (1 when the director has no SDL window view).
int runDesktopLoop(DesktopCallbacks callbacks = {});

}  // namespace pe

// The desktop application loop: SDL's event pump and the frame pacing.
//
// Implements: the left mouse button and its motion as finger 0 (window
// pixels to design points through the view), Escape and the Android back
// key as the back key, the menu key as the menu key, minimising and focus
// loss as going to the background and restoring as coming back, window
// resizes, closing the window to end, and frames paced to the director's
// animation interval with the measured time (at most 0.1 s a frame).
#pragma once

#include <functional>

namespace pe {

struct DesktopCallbacks {
    // Default (empty): the running Application's background / foreground callbacks.
    std::function<void()> onBackground;
    std::function<void()> onForeground;
};

// Runs until the window closes or the director ends; the exit status
// (1 when the director has no SDL window view).
int runDesktopLoop(DesktopCallbacks callbacks = {});

}  // namespace pe

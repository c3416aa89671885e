// The browser's way of calling the frame step (FrameStep.h): one step per
// animation frame of the page, from emscripten's main loop, never blocking.
//
// Implements: SDL's events from the canvas as the engine's touches
// (SdlEventPump with fingers: every finger its own touch; the mouse is a
// finger too; the mouse events SDL makes up from touches are dropped), the
// canvas's resizes, the page becoming hidden as going to the background
// (frames stop, a held touch is cancelled, canvases keep their pixels) and
// visible again as the foreground; frames with the measured time (at most
// 0.1 s a frame).
#pragma once

#include <functional>

namespace pe::web {

struct LoopCallbacks {
    std::function<void()> onBackground;  // after frames stopped
    std::function<void()> onForeground;  // before frames start again
    std::function<void()> afterFrame;    // e.g. the store's write-back
};

// Starts the loop on the director's window view and returns; the browser
// then calls it. False (with a log line) when there is no window view.
bool startLoop(LoopCallbacks callbacks);

}  // namespace pe::web

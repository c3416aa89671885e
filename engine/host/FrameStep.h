// One frame of the app, the same for every host: the input that came since
// the last frame, each event delivered at once and followed by the one safe
// point for a scene change; then a frame of the elapsed time (actions,
// scheduled work, a scene change they asked for, drawing, presenting).
//
// The host only decides when to call it: the desktop's blocking loop, a
// browser's per-animation-frame callback (non-blocking: one step() a frame),
// Android's loop, the headless driver's script. A backend's InputSource
// turns its platform's events into the calls below.
#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "engine/core/Event.h"

namespace pe {

class FrameStep;

// A platform's event queue: pump() hands every event that is waiting to the
// step (touch, key, background, ...) and returns without blocking.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void pump(FrameStep& step) = 0;
};

class FrameStep {
public:
    struct Callbacks {
        // Default (empty): the running Application's background / foreground callbacks.
        std::function<void()> onBackground;
        std::function<void()> onForeground;
        // After every frame (a page writes its store back).
        std::function<void()> afterFrame;
    };
    // A stall (a debugger, a hidden tab, dragging the window) is not replayed as time.
    static constexpr double kLongestFrame = 0.1;

    explicit FrameStep(Callbacks callbacks = {});

    // --- input: delivered at once, then settled (see settle()) -------------
    void touch(TouchPhase phase, int finger, Vec2 designPoint);
    void key(KeyCode key, bool pressed);
    // Every touch still down ends as cancelled (a host losing its fingers).
    void cancelTouches();
    // The app leaves the screen: canvases keep their pixels (a device may
    // drop the GL context now), then the app is told. No frames run until
    // foreground(). A repeat is ignored, as is foreground() when not away.
    void background();
    void foreground();
    bool inBackground() const { return background_; }
    // Work of the host's own (a window resized, a route asked for) that may
    // ask for a scene change: it runs, then is settled like input.
    void deliver(const std::function<void()>& work);

    // The one safe point after input: a scene change that a handler asked
    // for is applied, and objects let go of are freed, before anything else
    // happens (another event or the next frame).
    static void settle();

    // --- frames ---------------------------------------------------------------
    // One frame of `elapsed` seconds (held at kLongestFrame), unless in the
    // background or the director has ended; then the store's writes of the
    // frame go to its file together (background() flushes them too).
    void frame(double elapsed);
    // A host's turn: the waiting input, then one frame. False once the
    // director has ended (the host stops calling).
    bool step(InputSource& input, double elapsed);
    // The host asked to stop (its window closed).
    void quit() { quit_ = true; }
    bool hasEnded() const;

private:
    Callbacks callbacks_;
    bool background_ = false;
    bool quit_ = false;
};

}  // namespace pe

// Implements InputSource over SDL's event queue, for the desktop's window
// and the browser's canvas alike:
//   the left mouse button and its motion as finger 0 (window points to
//   design points through the view); with `fingers`, every touch as a finger
//   of its own (the lowest free number above the mouse's) and the mouse
//   events SDL makes up from touches dropped; with `keys`, Escape and the
//   Android back key as the back key and the menu key as the menu key; with
//   `windowStates`, minimising and focus loss as going to the background and
//   restoring and focus as coming back (fingers held are cancelled first);
//   window resizes; a GPU device that lost its textures; closing the window
//   as the end.
// Every event is handed to the frame step at once, and settled after it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/host/FrameStep.h"

union SDL_Event;

namespace pe {

class SdlWindowView;

struct SdlInputOptions {
    bool fingers = false;      // touches as fingers (a touch screen); else only the mouse
    bool keys = true;          // back and menu keys
    bool windowStates = true;  // minimise / focus as background / foreground
};

class SdlEventPump final : public InputSource {
public:
    // The view must outlive the pump.
    explicit SdlEventPump(SdlWindowView& view, SdlInputOptions options = {});

    // Every event waiting, without blocking.
    void pump(FrameStep& step) override;
    // Waits at most `seconds` for a first event (none: returns at once when
    // there is none), then hands over every event waiting.
    void waitAndPump(FrameStep& step, double seconds);

    // The host's own signals of leaving and coming back (a page hidden and
    // shown): held fingers are cancelled, then the step is told.
    void enterBackground(FrameStep& step);
    void enterForeground(FrameStep& step);

private:
    void handle(const SDL_Event& e, FrameStep& step);
    void mouse(FrameStep& step, int phase, int x, int y);
    void finger(FrameStep& step, int phase, int64_t sdlFinger, float x, float y);
    int freeFingerId() const;

    SdlWindowView& view_;
    SdlInputOptions options_;
    bool mouseDown_ = false;
    std::map<int64_t, int> fingers_;  // SDL's finger ids to ours
};

}  // namespace pe

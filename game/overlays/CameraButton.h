// The camera button: a tap takes a photo of the scene it stands on (a white
// flash, a shutter sound and a small framed copy flying into the corner,
// overlays/Keepsake.h; a soft "no" when no picture could be saved).
#pragma once

#include <vector>

#include "engine/core/Sprite.h"

namespace pe {
class Touch;
}

class CameraButton : public pe::Sprite {
public:
    static constexpr const char* kImage = "camera_btn.png";
    static constexpr const char* kShutterSound = "shutter.mp3";
    static constexpr const char* kFailedSound = "no.mp3";
    // Above the scene's own nodes, below its bursts and the grown-ups' gate.
    static constexpr int kZ = 9000;
    static constexpr float kFlashSeconds = 0.35f;
    // Calm mode's soft fade in place of the flash: up to a fifth white and back.
    static constexpr float kSoftFadeSeconds = 0.4f;
    static constexpr uint8_t kSoftFadeOpacity = 50;

    // A camera button at `position` on `scene` (the node whose subtree the
    // photo shows), whose photos are framed on the nodes of `subject`.
    static CameraButton* addTo(pe::Node* scene, pe::Vec2 position, std::vector<pe::Node*> subject);
    // Moves the button clear of `keepClear` (the character's box, in the
    // scene's space), if it stands on it: see placeClearOf.
    void keepClearOf(const pe::Rect& keepClear, pe::Size win);

    // What a tap does. While the last photo's flash is on, nothing: the
    // flash would be in the picture.
    void takePhoto();

private:
    CameraButton(pe::Node* scene, std::vector<pe::Node*> subject);
    void listenForTouches();
    void flash();

    pe::Node* scene_;
    std::vector<pe::Node*> subject_;
    pe::Node* flash_ = nullptr;  // the white layer while it fades
    pe::Node* keepsake_ = nullptr;  // the last photo's framed copy while it shows
    bool pressed_ = false;
};

// Where a button of `size` that would stand at `preferred` goes so as to keep
// clear of `keepClear` inside a window of `win`: `preferred` itself when it
// stands clear, else the first that is clear and whole inside the window of:
// beside the box on the preferred side, beside it on the other side (both at
// the preferred height), above it, below it (at the preferred x); `preferred`
// when none is.
pe::Vec2 placeClearOf(pe::Vec2 preferred, pe::Size size, const pe::Rect& keepClear, pe::Size win);

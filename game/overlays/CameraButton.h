// The camera button: a tap takes a photo of the scene it stands on (a white
// flash and a shutter sound; a soft "no" when no picture could be saved).
#pragma once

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

    // A camera button at `position` on `scene` (the node whose subtree the photo shows).
    static CameraButton* addTo(pe::Node* scene, pe::Vec2 position);

    // What a tap does.
    void takePhoto();

private:
    explicit CameraButton(pe::Node* scene);
    void listenForTouches();
    void flash();

    pe::Node* scene_;
    bool pressed_ = false;
};

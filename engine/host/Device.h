// What the app asks of the device beyond drawing and sound: a short rumble
// and text put on the clipboard. A backend implements it (SdlDevice.h) and
// installs it; without one both answer Unavailable.
#pragma once

#include <memory>
#include <string>

namespace pe {

class Device {
public:
    enum class Result { Done, Unavailable, Failed };
    virtual ~Device() = default;
    // `strength` 0..1; on anything but Done, `why` says why.
    virtual Result vibrate(float strength, int millis, std::string& why) = 0;
    virtual Result copyToClipboard(const std::string& text, std::string& why) = 0;
};

// The installed device, or a stand-in that has neither.
Device& device();
void setDevice(std::unique_ptr<Device> device);

}  // namespace pe

#include "engine/host/Device.h"

namespace pe {

namespace {

class NoDevice final : public Device {
public:
    Result vibrate(float, int, std::string& why) override {
        why = "no haptic support";
        return Result::Unavailable;
    }
    Result copyToClipboard(const std::string&, std::string& why) override {
        why = "no clipboard";
        return Result::Unavailable;
    }
};

std::unique_ptr<Device>& installed() {
    static std::unique_ptr<Device> d;
    return d;
}

}  // namespace

Device& device() {
    static NoDevice none;
    return installed() ? *installed() : none;
}

void setDevice(std::unique_ptr<Device> d) { installed() = std::move(d); }

}  // namespace pe

/*
 * Rumbles through one SDL haptic device and copies text to SDL's clipboard. The first vibrate call
 * looks for the device, and later calls reuse either the open device or the saved reason for
 * having none.
 */
#include "engine/backends/sdl/SdlDevice.h"

#include <SDL.h>

namespace pe {

namespace {

class SdlDevice final : public Device {
public:
    ~SdlDevice() override {
        // The device must close before its subsystem shuts down. The two are tracked apart because
        // the subsystem can be running with no usable device.
        if (haptic_) SDL_HapticClose(haptic_);
        if (hapticInitialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    Result vibrate(float strength, int millis, std::string& why) override {
        if (!hapticTried_) {
            // Set before the attempt, so a failed search is not repeated on each vibration.
            hapticTried_ = true;
            openHaptic();
        }
        if (!haptic_) {
            why = hapticMissing_;
            return Result::Unavailable;
        }
        if (SDL_HapticRumblePlay(haptic_, strength, static_cast<Uint32>(millis)) == 0) return Result::Done;
        why = SDL_GetError();
        return Result::Failed;
    }

    Result copyToClipboard(const std::string& text, std::string& why) override {
        if (SDL_SetClipboardText(text.c_str()) == 0) return Result::Done;
        why = SDL_GetError();
        return Result::Unavailable;
    }

private:
    void openHaptic() {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            hapticMissing_ = std::string("no haptic support: ") + SDL_GetError();
            return;
        }
        hapticInitialised_ = true;
        if (SDL_NumHaptics() <= 0) {
            hapticMissing_ = "no haptic device";
            return;
        }
        SDL_Haptic* device = SDL_HapticOpen(0);
        if (device && SDL_HapticRumbleInit(device) == 0) {
            // Stored only once rumble is ready, so a non-null haptic_ means vibrate can play on
            // it.
            haptic_ = device;
            return;
        }
        // The message is built before the device closes, because a further SDL call may replace
        // the error text.
        hapticMissing_ = std::string("the haptic device cannot rumble: ") + SDL_GetError();
        if (device) SDL_HapticClose(device);
    }

    SDL_Haptic* haptic_ = nullptr;
    bool hapticTried_ = false;
    bool hapticInitialised_ = false;
    std::string hapticMissing_;  // why there is no device, for the log
};

}  // namespace

std::unique_ptr<Device> makeSdlDevice() { return std::make_unique<SdlDevice>(); }

}  // namespace pe

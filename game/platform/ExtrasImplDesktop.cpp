#include "platform/ExtrasImplDesktop.h"

#include <SDL.h>

#include "app/AppSettings.h"
#include "engine/host/Log.h"
#include "engine/host/OpenUrl.h"

namespace {
// A desktop has no device or player ID to give; the same stand-in text the
// host bridge uses when its host cannot answer.
constexpr const char* kDesktopUniqueID = "1234567890";
constexpr float kRumbleStrength = 0.75f;
constexpr Uint32 kRumbleMillis = 300;
}  // namespace

struct ExtrasImplDesktop::Haptic {
    SDL_Haptic* device = nullptr;
};

ExtrasImplDesktop::ExtrasImplDesktop(Extras* owner) : owner_(owner) {}

ExtrasImplDesktop::~ExtrasImplDesktop() {
    if (haptic_) {
        SDL_HapticClose(haptic_->device);
        delete haptic_;
    }
    if (hapticInitialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

const char* ExtrasImplDesktop::getUniqueID() { return kDesktopUniqueID; }

const char* ExtrasImplDesktop::getVersion() {
    version_ = appSettings().version;
    return version_.empty() ? nullptr : version_.c_str();
}

void ExtrasImplDesktop::doVibrate() {
    if (!hapticTried_) {
        hapticTried_ = true;
        openHaptic();
    }
    if (!haptic_) {
        pe::log("vibrate: ignored (%s)", hapticMissing_.c_str());
        return;
    }
    if (SDL_HapticRumblePlay(haptic_->device, kRumbleStrength, kRumbleMillis) != 0)
        pe::log("vibrate: rumble failed (%s)", SDL_GetError());
}

void ExtrasImplDesktop::openHaptic() {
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
        haptic_ = new Haptic{device};
        return;
    }
    hapticMissing_ = std::string("the haptic device cannot rumble: ") + SDL_GetError();
    if (device) SDL_HapticClose(device);
}

void ExtrasImplDesktop::loadAds(int kind) { pe::log("ads: no ad network here, load of kind %d ignored", kind); }
void ExtrasImplDesktop::showAds(int kind) { pe::log("ads: no ad network here, show of kind %d ignored", kind); }
void ExtrasImplDesktop::hideAds(int kind) { pe::log("ads: no ad network here, hide of kind %d ignored", kind); }

void ExtrasImplDesktop::signInUser() { pe::log("player services: sign-in ignored on the desktop"); }
void ExtrasImplDesktop::signOutUser() { pe::log("player services: sign-out ignored on the desktop"); }
void ExtrasImplDesktop::showAllAchievements() { pe::log("player services: achievements ignored on the desktop"); }
void ExtrasImplDesktop::showAllLeaderboards() { pe::log("player services: leaderboards ignored on the desktop"); }

void ExtrasImplDesktop::unlockAchievementThis(std::string id) {
    pe::log("player services: unlock of achievement %s ignored on the desktop", id.c_str());
}

void ExtrasImplDesktop::incrementAchievementThis(std::string id, int steps) {
    pe::log("player services: %d steps of achievement %s ignored on the desktop", steps, id.c_str());
}

void ExtrasImplDesktop::updateLeaderboardThis(std::string id, std::int64_t score) {
    pe::log("player services: score %lld for leaderboard %s ignored on the desktop",
            static_cast<long long>(score), id.c_str());
}

void ExtrasImplDesktop::showShareContent() {
    const std::string& text = appSettings().shareText;
    if (text.empty()) {
        pe::log("share: no share text in the app settings, nothing copied");
        return;
    }
    // The clipboard needs the video subsystem; headless it may be absent.
    if (SDL_SetClipboardText(text.c_str()) != 0)
        pe::log("share: clipboard unavailable (%s)", SDL_GetError());
    else
        pe::log("share: copied the share text to the clipboard");
}

void ExtrasImplDesktop::openAppStore() { openSetting("store page", appSettings().rateUrl); }
void ExtrasImplDesktop::showFBPage() { openSetting("Facebook page", appSettings().facebookUrl); }
void ExtrasImplDesktop::showTwitterPage() { openSetting("Twitter page", appSettings().twitterUrl); }
void ExtrasImplDesktop::openMoreGamePage() { openSetting("more games page", appSettings().moreGamesUrl); }

void ExtrasImplDesktop::openSetting(const char* what, const std::string& url) {
    if (url.empty()) {
        pe::log("%s: no address in the app settings, nothing opened", what);
        return;
    }
    pe::openURL(url);
}

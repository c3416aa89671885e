/*
 * Serves the game's platform requests where there is no mobile host. Vibration goes to the device
 * layer, sharing and page links take their texts and addresses from the app settings, and ads and
 * player services are only logged. When there is nothing to share or no store page, a note tells
 * the grown-up so; the other links and a failed photo save just leave a log line. The action
 * methods return nothing, so a caller does not learn of a failure.
 */
#include "platform/ExtrasImplDesktop.h"

#include <filesystem>

#include "app/AppSettings.h"
#include "engine/base/Log.h"
#include "engine/host/Device.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Pictures.h"
#include "engine/host/Share.h"

namespace {
// A desktop has no device or player ID to give; the same stand-in text the
// host bridge uses when its host cannot answer.
constexpr const char* kDesktopUniqueID = "1234567890";
constexpr float kRumbleStrength = 0.75f;
constexpr int kRumbleMillis = 300;
constexpr const char* kNothingToShare = "There is nothing to share from this copy of Pimbrella.";
const std::string kPhotoIsIn = "This photo is here: ";
const std::string kSendThis = "To share Pimbrella, send this: ";
constexpr const char* kNotInAStore = "Pimbrella is not in an app store yet, so there is nowhere to rate it. Thank you!";
}  // namespace

ExtrasImplDesktop::ExtrasImplDesktop(Extras* owner) : owner_(owner) {}

const char* ExtrasImplDesktop::getUniqueID() { return kDesktopUniqueID; }

// Copies the setting into version_ so the pointer stays valid after the return, until the next
// call. An empty setting becomes null, which makes the facade answer its own fallback; an empty
// string would be passed on as it is.
const char* ExtrasImplDesktop::getVersion() {
    version_ = appSettings().version;
    return version_.empty() ? nullptr : version_.c_str();
}

void ExtrasImplDesktop::doVibrate() {
    std::string why;
    // Both failing results end in a log line with the reason, so a device without rumble does not
    // disturb the game.
    switch (pe::device().vibrate(kRumbleStrength, kRumbleMillis, why)) {
        case pe::Device::Result::Done: break;
        case pe::Device::Result::Unavailable: pe::log("vibrate: ignored (%s)", why.c_str()); break;
        case pe::Device::Result::Failed: pe::log("vibrate: rumble failed (%s)", why.c_str()); break;
    }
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
    // std::int64_t is long on some platforms and long long on others, so the score is cast to
    // match %lld.
    pe::log("player services: score %lld for leaderboard %s ignored on the desktop",
            static_cast<long long>(score), id.c_str());
}

void ExtrasImplDesktop::showShareContent() {
    const AppSettings& s = appSettings();
    // A text or an address alone is enough to share; only when both are empty does the method stop
    // here.
    if (s.shareText.empty() && s.shareUrl.empty()) {
        pe::log("share: no share text in the app settings, nothing shared");
        pe::showNote(kNothingToShare);
        return;
    }
    // The last photo goes along where the platform takes pictures. Without
    // a share sheet or a clipboard the grown-up reads the line to send.
    pe::ShareRequest request{s.shareText, s.shareUrl, pe::lastPictureOffered()};
    if (pe::share(request)) pe::log("share: handed on");
    else pe::showNote(kSendThis + pe::shareLine(request));
}

// Without a store page there is nothing to rate: the grown-up who passed
// the gate is told so, rather than left with a button that does nothing.
void ExtrasImplDesktop::openAppStore() {
    if (appSettings().rateUrl.empty()) {
        pe::log("store page: no address in the app settings");
        pe::showNote(kNotInAStore);
        return;
    }
    pe::openURL(appSettings().rateUrl);
}
// The first argument only names the page in the log; the address decides whether openSetting()
// opens something.
void ExtrasImplDesktop::showFBPage() { openSetting("Facebook page", appSettings().facebookUrl); }
void ExtrasImplDesktop::showTwitterPage() { openSetting("Twitter page", appSettings().twitterUrl); }
void ExtrasImplDesktop::openMoreGamePage() { openSetting("more games page", appSettings().moreGamesUrl); }

void ExtrasImplDesktop::savePhoto(std::string path) {
    // A false answer is only logged, and this method neither moves nor deletes the file at path.
    if (!pe::offerFileToUser(path)) pe::log("photo: %s could not be handed on; it stays where it was written", path.c_str());
}

// With a share sheet the given photo is shared along with the settings' text and address. Without
// one its folder is opened and a note gives the full path: for /home/album/p1.png the folder is
// /home/album and the note ends in /home/album/p1.png.
void ExtrasImplDesktop::sharePhoto(std::string path) {
    const std::filesystem::path photo(path);
    if (pe::hasShareSheet()) {
        pe::share({appSettings().shareText, appSettings().shareUrl, photo, true});
        return;
    }
    pe::openFolder(photo.parent_path());
    pe::showNote(kPhotoIsIn + photo.string());
}

void ExtrasImplDesktop::openSetting(const char* what, const std::string& url) {
    // An empty address stops here, so openURL() is not called with nothing to open.
    if (url.empty()) {
        pe::log("%s: no address in the app settings, nothing opened", what);
        return;
    }
    pe::openURL(url);
}

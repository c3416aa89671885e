/*
 * Reads the settings file into one static object that both public functions hand out by reference.
 * The file is read when that object is first needed. A reload assigns over it in place, so
 * references taken earlier stay valid and show the new values, but a pointer into one of its
 * strings must not be kept across a reload.
 */
#include "app/AppSettings.h"

#include "engine/base/Log.h"
#include "engine/host/OpenUrl.h"
#include "engine/io/Assets.h"
#include "engine/io/Plist.h"

namespace {

constexpr const char* kSettingsFile = "app-settings.plist";

AppSettings readSettings() {
    AppSettings s;
    auto bytes = pe::readAsset(kSettingsFile);
    if (!bytes) {
        pe::reportMissingAsset("settings", kSettingsFile);
        return s;
    }
    auto root = pe::parsePlist(pe::asText(*bytes), kSettingsFile);  // logs its own failure
    if (!root || !root->isDict()) {
        pe::log("app settings: %s is not a dictionary; no addresses set", kSettingsFile);
        return s;
    }
    const pe::PlistValue& v = *root;
    auto address = [&v](const char* key) {
        std::string url = v[key].asString();
        if (!pe::isStandInAddress(url)) return url;
        pe::log("app settings: %s is a stand-in address (%s), taken as not set", key, url.c_str());
        return std::string();
    };
    s.version = v["version"].asString();
    s.rateUrl = address("rateUrl");
    s.facebookUrl = address("facebookUrl");
    s.twitterUrl = address("twitterUrl");
    s.moreGamesUrl = address("moreGamesUrl");
    s.privacyPolicyUrl = address("privacyPolicyUrl");
    s.shareText = v["shareText"].asString();
    s.shareUrl = address("shareUrl");
    // The arguments here repeat the member defaults of AppSettings, which stand when the file
    // cannot be read; change both places together.
    s.parentalGate = v["parentalGate"].asBool(true);
    s.reducedMotion = v["reducedMotion"].asBool(false);
    return s;
}

AppSettings& cached() {
    static AppSettings settings = readSettings();
    return settings;
}

}  // namespace

const AppSettings& appSettings() { return cached(); }

const AppSettings& reloadAppSettings() {
    cached() = readSettings();
    return cached();
}

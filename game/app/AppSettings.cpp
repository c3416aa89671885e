#include "app/AppSettings.h"

#include "engine/base/Log.h"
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
    s.version = v["version"].asString();
    s.rateUrl = v["rateUrl"].asString();
    s.facebookUrl = v["facebookUrl"].asString();
    s.twitterUrl = v["twitterUrl"].asString();
    s.moreGamesUrl = v["moreGamesUrl"].asString();
    s.privacyPolicyUrl = v["privacyPolicyUrl"].asString();
    s.shareText = v["shareText"].asString();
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

#include "app/AppSettings.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Plist.h"

namespace {

constexpr const char* kSettingsFile = "app-settings.plist";

// The host part of an address ("" when it has none).
std::string_view hostOf(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    return rest.substr(0, rest.find(':'));
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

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
        if (!isPlaceholderAddress(url)) return url;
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
    s.parentalGate = v["parentalGate"].asBool(true);
    s.reducedMotion = v["reducedMotion"].asBool(false);
    return s;
}

AppSettings& cached() {
    static AppSettings settings = readSettings();
    return settings;
}

}  // namespace

bool isPlaceholderAddress(std::string_view url) {
    std::string host(hostOf(url));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host.empty()) return false;
    for (std::string_view name : {"example.com", "example.net", "example.org", "example", "invalid"})
        if (host == name || endsWith(host, "." + std::string(name))) return true;
    return false;
}

const AppSettings& appSettings() { return cached(); }

const AppSettings& reloadAppSettings() {
    cached() = readSettings();
    return cached();
}

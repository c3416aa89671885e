// App settings kept with the assets (app-settings.plist): the addresses the
// game opens and the texts it hands to the platform. A missing or damaged
// file logs one line and leaves the settings empty; nothing then opens.
#pragma once

#include <string>

struct AppSettings {
    std::string version;           // shown to the platform as the app version
    std::string rateUrl;           // the app's store page ("rate")
    std::string facebookUrl;       // the social pages
    std::string twitterUrl;
    std::string moreGamesUrl;      // a page of more games
    std::string privacyPolicyUrl;  // opened from the main screen
    std::string shareText;         // what "share" hands out on a desktop
    bool parentalGate = true;      // a grown-ups' question before anything leaves the game
    bool reducedMotion = false;    // characters keep their faces but neither wiggle nor hop
};

// Read from the asset folder on first use and kept.
const AppSettings& appSettings();
// Reads the file again (after the asset folder changed).
const AppSettings& reloadAppSettings();

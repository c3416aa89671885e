// App settings kept with the assets (app-settings.plist): the addresses the
// game opens and the texts it hands to the platform. That file is the one a
// deployer edits (README, "Addresses a deployer sets"). A missing or damaged
// file logs one line and leaves the settings empty; nothing then opens. An
// address on a name kept for examples (pe::isStandInAddress: example.org,
// .com, .net, *.example, *.invalid) counts as not set, with a log line, so
// that no stand-in ever reaches a player.
#pragma once

#include <string>
#include <string_view>

struct AppSettings {
    std::string version;           // shown to the platform as the app version
    std::string rateUrl;           // the app's store page ("rate"); empty: not in a store
    std::string facebookUrl;       // the social pages
    std::string twitterUrl;
    std::string moreGamesUrl;      // a page of more games
    // Opened from the main screen: a web address, or the name of a page of
    // the browser site ("privacy.html", shipped with it).
    std::string privacyPolicyUrl;
    std::string shareText;         // what "share" hands out, without an address
    std::string shareUrl;          // the address shared with it; empty: the browser page's own
    bool parentalGate = true;      // a grown-ups' question before anything leaves the game
    bool reducedMotion = false;    // characters keep their faces but neither wiggle nor hop
};

// Read from the asset folder on first use and kept.
const AppSettings& appSettings();
// Reads the file again (after the asset folder changed).
const AppSettings& reloadAppSettings();

/*
 * Takes a request to show a web page: openURL gives the URL to the installed handler, or without
 * one to openUrlInBrowser, which admits it through isWebUrl and passes it to the platform's
 * opener. Both callbacks live in process-wide slots that start empty, so the default route refuses
 * every URL until setBrowserOpener has run.
 */
#include "engine/host/OpenUrl.h"

#include <cctype>

#include "engine/base/Log.h"

namespace pe {

namespace {

OpenUrlHandler& handler() {
    static OpenUrlHandler h;
    return h;
}

OpenUrlHandler& browserOpener() {
    static OpenUrlHandler h;
    return h;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty()) return false;
    // A URL has no spaces or control characters; one that does is not passed on.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool openUrlInBrowser(std::string_view url) {
    if (!isWebUrl(url)) {
        log("open URL refused (only http and https pages are opened): %.*s", static_cast<int>(url.size()), url.data());
        return false;
    }
    if (!browserOpener()) {
        log("open URL failed: %.*s: no browser on this platform", static_cast<int>(url.size()), url.data());
        return false;
    }
    return browserOpener()(url);
}

bool openURL(std::string_view url) {
    // A handler sees the URL unfiltered; the http and https test belongs to the default route.
    if (handler()) return handler()(url);
    return openUrlInBrowser(url);
}

void setOpenUrlHandler(OpenUrlHandler h) { handler() = std::move(h); }

void setBrowserOpener(OpenUrlHandler opener) { browserOpener() = std::move(opener); }

}  // namespace pe

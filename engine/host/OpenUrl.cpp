#include "engine/host/OpenUrl.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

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

namespace {

// The text after "http://" or "https://", or nullopt for any other scheme.
std::optional<std::string_view> afterWebScheme(std::string_view url) {
    if (startsWithNoCase(url, "https://")) return url.substr(8);
    if (startsWithNoCase(url, "http://")) return url.substr(7);
    return std::nullopt;
}

bool isHostNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// The host of a web address as written ("" when it cannot be read): after
// the user part, before the port; an IPv6 literal keeps its brackets.
std::string_view hostOf(std::string_view url) {
    std::optional<std::string_view> rest = afterWebScheme(url);
    if (!rest) return {};
    std::string_view authority = rest->substr(0, rest->find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    size_t hostEnd = 0;
    if (authority.starts_with('[')) {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) return {};
        ++hostEnd;
        for (char c : authority.substr(1, hostEnd - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return {};
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        std::string_view name = authority.substr(0, hostEnd);
        // Labels are never empty; one trailing dot names the same host.
        if (name.starts_with('.') || name.find("..") != std::string_view::npos) return {};
        for (char c : name)
            if (!isHostNameChar(c)) return {};
    }
    std::string_view port = authority.substr(hostEnd);
    if (!port.empty() && (port.front() != ':' || port.find_first_not_of("0123456789", 1) != std::string_view::npos))
        return {};
    return authority.substr(0, hostEnd);
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

bool isWebUrl(std::string_view url) {
    // No spaces, control characters or backslashes (which browsers read as
    // a slash, moving the host): such an address is not passed on.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') return false;
    }
    return !hostOf(url).empty();
}

bool isStandInAddress(std::string_view url) {
    std::string host(hostOf(url));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host.ends_with('.')) host.pop_back();
    if (host.empty()) return false;
    for (std::string_view name : {"example", "example.com", "example.net", "example.org", "invalid"})
        if (host == name || endsWith(host, "." + std::string(name))) return true;
    return false;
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

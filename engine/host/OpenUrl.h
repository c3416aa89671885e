// Opening a web page in the user's browser.
#pragma once

#include <functional>
#include <string_view>

namespace pe {

using OpenUrlHandler = std::function<bool(std::string_view url)>;

// Hands the URL to the current handler; true when it was accepted.
bool openURL(std::string_view url);
// Replaces the handler (the replay driver records URLs instead of opening
// them); an empty handler restores the browser one (openUrlInBrowser).
void setOpenUrlHandler(OpenUrlHandler handler);

// How the platform opens a page in its browser (a backend installs it:
// SdlOpenUrl.h); true when the page was handed over.
void setBrowserOpener(OpenUrlHandler opener);
// The default handler: http:// and https:// URLs go to the browser opener;
// anything else is refused, and so is every URL when no opener is
// installed, each with a log line.
bool openUrlInBrowser(std::string_view url);
// Whether the default handler would pass the URL on: an http:// or
// https:// address whose host can be read (ASCII letters, digits, dots,
// dashes and underscores, or an IPv6 literal in brackets, then an optional
// numeric port), with no whitespace, control character or backslash
// anywhere. The Android host applies the same rule (HostSettings).
bool isWebUrl(std::string_view url);
// Whether the address's host is a name kept for examples and tests
// (example, example.com, .net, .org, invalid, and names under them), in any
// case and with or without the trailing dot of a fully qualified name.
bool isStandInAddress(std::string_view url);

}  // namespace pe

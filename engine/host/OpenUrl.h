// Opening a web page in the user's browser.
#pragma once

#include <functional>
#include <string_view>

namespace pe {

using OpenUrlHandler = std::function<bool(std::string_view url)>;

// Hands the URL to the current handler; true when it was accepted.
bool openURL(std::string_view url);
// Replaces the handler (the replay driver records URLs instead of opening
// them); an empty handler restores the desktop one.
void setOpenUrlHandler(OpenUrlHandler handler);

// The desktop handler: http:// and https:// URLs go to the system browser
// through SDL_OpenURL (no shell involved); anything else is refused.
bool openUrlWithSystemBrowser(std::string_view url);
// Whether the desktop handler would pass the URL on.
bool isWebUrl(std::string_view url);

}  // namespace pe

// Implements the user's data folder of DataFolder.h with SDL_GetPrefPath (on
// Linux $XDG_DATA_HOME/<app>/<app>); installSdlPlatform installs it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pe {

std::optional<std::filesystem::path> sdlDataFolder(const std::string& appName, std::string& why);

}  // namespace pe

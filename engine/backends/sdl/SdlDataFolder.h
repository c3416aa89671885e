// Implements the user's data folder of DataFolder.h: on Linux
// <XDG data home>/<app>/<app> by the XDG rule (xdgDataHome), elsewhere
// SDL_GetPrefPath; installSdlPlatform installs it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pe {

std::optional<std::filesystem::path> sdlDataFolder(const std::string& appName, std::string& why);

}  // namespace pe

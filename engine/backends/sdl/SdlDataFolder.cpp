/*
 * Asks SDL for the user's folder, with appName as both organisation and application; on failure,
 * SDL's reason goes into why.
 */
#include "engine/backends/sdl/SdlDataFolder.h"

#include <SDL.h>

#include <memory>

namespace pe {

std::optional<std::filesystem::path> sdlDataFolder(const std::string& appName, std::string& why) {
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath(appName.c_str(), appName.c_str()), &SDL_free);
    if (!pref) {
        why = SDL_GetError();
        return std::nullopt;
    }
    return std::filesystem::path(pref.get());
}

}  // namespace pe

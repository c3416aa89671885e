/*
 * Hands a URL to the system through SDL, turning SDL's zero-for-success status into a bool and
 * logging failures.
 */
#include "engine/backends/sdl/SdlOpenUrl.h"

#include <SDL.h>

#include <string>

#include "engine/base/Log.h"

namespace pe {

bool openUrlWithSdl(std::string_view url) {
    std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        log("open URL failed: %s: %s", text.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace pe

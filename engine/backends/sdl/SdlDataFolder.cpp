#include "engine/backends/sdl/SdlDataFolder.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"

namespace pe {

#if defined(__linux__) && !defined(__ANDROID__)
// SDL takes an empty XDG_DATA_HOME or HOME as the root folder and a relative
// one as the working folder's; here the XDG rule decides, and the folder is
// "<base>/<app>/<app>", as SDL lays it out.
std::optional<std::filesystem::path> sdlDataFolder(const std::string& appName, std::string& why) {
    XdgDataHome base = xdgDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!base.folder) {
        why = base.why;
        return std::nullopt;
    }
    std::filesystem::path folder = *base.folder / appName / appName;
    // Made for the user alone, as SDL makes it.
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make " + made.string() + " (" + std::strerror(errno) + ")";
            return std::nullopt;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        why = folder.string() + " is not a folder";
        return std::nullopt;
    }
    if (!base.note.empty()) {
        log("user data folder: %s; it is %s", base.note.c_str(), folder.c_str());
    }
    return folder;
}
#else
std::optional<std::filesystem::path> sdlDataFolder(const std::string& appName, std::string& why) {
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath(appName.c_str(), appName.c_str()), &SDL_free);
    if (!pref) {
        why = SDL_GetError();
        return std::nullopt;
    }
    return std::filesystem::path(pref.get());
}
#endif

}  // namespace pe

#include "engine/backends/sdl/SdlOpenUrl.h"

#include <SDL.h>

#include <cctype>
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

bool openFolderWithSdl(const std::filesystem::path& folder) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : std::filesystem::absolute(folder).string()) {
        // Works byte by byte, so a space (0x20) becomes %20 and a multi-byte character becomes one
        // escape for each byte.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') url += static_cast<char>(c);
        else url += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return openUrlWithSdl(url);
}

}  // namespace pe

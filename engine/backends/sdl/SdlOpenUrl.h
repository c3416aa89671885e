// Implements the browser opener of OpenUrl.h and the folder opener of
// Pictures.h with SDL_OpenURL (no shell involved); installSdlPlatform
// installs the first, the desktop program the second.
#pragma once

#include <filesystem>
#include <string_view>

namespace pe {

// True when SDL handed the page to the system's browser; a log line otherwise.
bool openUrlWithSdl(std::string_view url);
// The folder as a file:// address, every byte but the unreserved ones and
// the slashes percent-encoded, so that no name can make it another address.
bool openFolderWithSdl(const std::filesystem::path& folder);

}  // namespace pe

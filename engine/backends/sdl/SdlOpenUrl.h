// Implements the browser opener of OpenUrl.h with SDL_OpenURL (no shell
// involved); installSdlPlatform installs it.
#pragma once

#include <string_view>

namespace pe {

// True when SDL handed the page to the system's browser; a log line otherwise.
bool openUrlWithSdl(std::string_view url);

}  // namespace pe

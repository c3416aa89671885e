// What the engine needs to know of the app it runs, given by the app before
// anything else: names for the places the engine makes on its behalf and the
// screen a run opens with unless told otherwise.
#pragma once

#include <filesystem>
#include <string>

#include "engine/base/Types.h"

namespace pe {

struct AppProfile {
    // The app's short name: its folder in the user's data folder, the prefix
    // of temporary folders, the program name in command-line messages.
    std::string name = "app";
    // The key-value store's file in the user's data folder.
    std::string storeFileName = "store.xml";
    // The asset folder unless the environment variable <NAME>_ASSETS (the
    // name in capitals) or setAssetRoot names another.
    std::filesystem::path assets = "assets";
    // Pixels of a headless screen, and of a plain view or a director without
    // a view, when nothing else is asked for.
    Size screen{640, 960};
};

// The profile set last (the defaults above until then).
const AppProfile& appProfile();
// "<NAME>_ASSETS" for the profile's name.
std::string assetsEnvironmentVariable();
void setAppProfile(AppProfile profile);

}  // namespace pe

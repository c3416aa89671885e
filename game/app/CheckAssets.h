// `pimbrella --check-assets [DIR]`: the asset check of the desktop program.
#pragma once

#include <string>
#include <vector>

// `args` from "--check-assets" on. Lists the assets the game can ask for that
// are missing or unreadable in DIR (default: the pack) and exits 1 if any
// is; 1 also when DIR is not a folder, 2 for more than one argument.
int runCheckAssetsCommandLine(const std::vector<std::string>& args);

// Asset lookup by name. Names are relative to one asset folder
// ("fonts/Marker Felt.ttf"); a name can never reach outside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

// Default: $PIMBRELLA_ASSETS if set, else the project's assets/ folder; an
// empty path goes back to the default.
void setAssetRoot(std::filesystem::path root);
std::filesystem::path assetRoot();

// The file of an asset, if it exists as a regular file. Absolute names and
// names with a ".." component are refused with a log line.
std::optional<std::filesystem::path> findAsset(std::string_view name);

// Logs "missing <kind>: <name>" and records the name, so that tests can
// build every screen and then check that nothing was missing.
void reportMissingAsset(std::string_view kind, std::string_view name);
// The same line with the reason appended: "missing <kind>: <name> (<reason>)".
void reportMissingAsset(std::string_view kind, std::string_view name, std::string_view reason);
std::vector<std::string> missingAssetsReported();
void clearMissingAssetsReported();

}  // namespace pe

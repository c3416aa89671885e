// Asset lookup by name. Names are relative to the assets
// ("fonts/Marker Felt.ttf"); a name can never reach outside them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

class AssetSource;

// Where every asset reader gets its bytes. The default is the asset folder
// below (a FolderAssetSource following assetRoot()); nullptr goes back to it.
void setAssetSource(std::shared_ptr<const AssetSource> source);
std::shared_ptr<const AssetSource> assetSource();
// Counts changes of source or folder, so that caches keyed by asset name
// (open fonts) know when a name may now mean other bytes.
unsigned assetSourceGeneration();

// Through the installed source; a refused name logs, an absent one does not.
bool assetExists(std::string_view name);
std::optional<std::vector<uint8_t>> readAsset(std::string_view name);
// At most its first `maxBytes`, the rest unread (a picture's header).
std::optional<std::vector<uint8_t>> readAssetStart(std::string_view name, size_t maxBytes);
// An asset's bytes as text (property lists), without a copy.
inline std::string_view asText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The asset folder of the default source. Default: $<NAME>_ASSETS if set
// (assetsEnvironmentVariable), else the app profile's assets folder; an
// empty path goes back to the default.
void setAssetRoot(std::filesystem::path root);
std::filesystem::path assetRoot();

// The file of an asset in the asset folder, if it is a regular file there,
// for desktop tools that need a path; the game's readers use readAsset.
// Absolute names and names with a ".." component are refused with a log line.
std::optional<std::filesystem::path> findAsset(std::string_view name);

// Logs "missing <kind>: <name>" and records the name, so that tests can
// build every screen and then check that nothing was missing. The line is
// said once for each asset and reason (until the asset source changes or
// clearMissingAssetsReported); the name is recorded every time. When the
// asset folder itself does not exist, one line says so instead, once.
void reportMissingAsset(std::string_view kind, std::string_view name);
// The same line with the reason appended: "missing <kind>: <name> (<reason>)".
void reportMissingAsset(std::string_view kind, std::string_view name, std::string_view reason);
std::vector<std::string> missingAssetsReported();
void clearMissingAssetsReported();
// True the first time `what` (a reader's message about an asset) is asked
// since the asset source changed or clearMissingAssetsReported: a line said
// once however often the asset is read.
bool isFirstAssetReport(std::string_view what);

}  // namespace pe

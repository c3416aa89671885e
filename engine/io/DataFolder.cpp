/*
 * Holds one process-wide finder callback and asks it for the folder at each call, caching nothing.
 */
#include "engine/io/DataFolder.h"

#include "engine/base/AppProfile.h"

namespace pe {

namespace {
DataFolderFinder& finder() {
    static DataFolderFinder f;
    return f;
}
}  // namespace

void setDataFolderFinder(DataFolderFinder f) { finder() = std::move(f); }

std::optional<std::filesystem::path> userDataFolder(std::string& why) {
    // Calling an empty std::function would throw, so this case is answered here.
    if (!finder()) {
        why = "this platform has none";
        return std::nullopt;
    }
    return finder()(appProfile().name, why);
}

}  // namespace pe

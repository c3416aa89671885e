/*
 * Keeps one mutex-guarded record of the asset source, the folder and the missing-asset reports,
 * and passes reads by name to the current source. Changing the source or the folder raises a
 * generation number, which makes messages that are said once due again. The lock covers only
 * access to that record; asset reads, disk checks and logging run outside it.
 */
#include "engine/io/Assets.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/AppProfile.h"
#include "engine/base/Log.h"
#include "engine/io/AssetSource.h"

namespace pe {

namespace {

struct AssetState {
    std::mutex mutex;
    std::optional<std::filesystem::path> root;
    std::shared_ptr<const AssetSource> source;
    unsigned generation = 0;
    // Being compared with generation, it needs no reset when the source or folder changes; empty
    // means the line was never said.
    std::optional<unsigned> folderMissingToldAt;  // the generation for which it was said
    std::vector<std::string> missing;
    std::set<std::string, std::less<>> told;  // what isFirstAssetReport was asked since the last clear
    unsigned toldGeneration = 0;               // the source the told lines were about
};

AssetState& state() {
    static AssetState s;
    return s;
}

std::filesystem::path defaultRoot() {
    // A variable set to an empty string counts as unset. Nothing is cached, so the environment is
    // consulted at each call that finds no root set.
    if (const char* env = std::getenv(assetsEnvironmentVariable().c_str()); env && *env) return env;
    return appProfile().assets;
}

const std::shared_ptr<const AssetSource>& folderSource() {
    static const std::shared_ptr<const AssetSource> folder = std::make_shared<const FolderAssetSource>();
    return folder;
}

}  // namespace

void setAssetSource(std::shared_ptr<const AssetSource> source) {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
    ++s.generation;
}

std::shared_ptr<const AssetSource> assetSource() {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    return s.source ? s.source : folderSource();
}

unsigned assetSourceGeneration() {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

// The source is held for the call, so replacing it meanwhile is safe.
bool assetExists(std::string_view name) { return assetSource()->exists(name); }

std::optional<std::vector<uint8_t>> readAsset(std::string_view name) { return assetSource()->read(name); }

std::optional<std::vector<uint8_t>> readAssetStart(std::string_view name, size_t maxBytes) {
    return assetSource()->readStart(name, maxBytes);
}

void setAssetRoot(std::filesystem::path root) {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    if (root.empty()) s.root.reset();
    else s.root = std::move(root);
    ++s.generation;
}

std::filesystem::path assetRoot() {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    return s.root ? *s.root : defaultRoot();
}

std::optional<std::filesystem::path> findAsset(std::string_view name) {
    if (!isSafeAssetName(name)) {
        log("asset name refused (must be relative, without '..'): \"%.*s\"", static_cast<int>(name.size()),
            name.data());
        return std::nullopt;
    }
    // Looks in the folder even while another source is installed, so a name that readAsset can
    // read may still give nullopt here.
    std::filesystem::path path = assetRoot() / std::string(name);
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

void reportMissingAsset(std::string_view kind, std::string_view name) { reportMissingAsset(kind, name, {}); }

namespace {

// When the asset folder itself is not there, every asset is missing: that is
// said once for the folder, not once a file. True when it has been said.
bool toldFolderIsMissing() {
    AssetState& s = state();
    std::filesystem::path root;
    {
        std::lock_guard lock(s.mutex);
        if (s.source) return false;  // another source: its names are its own
        if (s.folderMissingToldAt == s.generation) return true;
        // Repeats the choice made in assetRoot() instead of calling it, since that would lock the
        // same non-recursive mutex again on this thread.
        root = s.root ? *s.root : defaultRoot();
    }
    std::error_code ec;
    // A folder that is there is not remembered, so the next report checks the disk again.
    if (std::filesystem::is_directory(root, ec)) return false;
    log("asset folder %s does not exist; no picture, sound, font or description can be found", root.c_str());
    std::lock_guard lock(s.mutex);
    s.folderMissingToldAt = s.generation;
    return true;
}

void logMissing(std::string_view kind, std::string_view name, std::string_view reason) {
    if (reason.empty()) {
        // The lengths are passed because a string_view need not end in a NUL.
        log("missing %.*s: %.*s", static_cast<int>(kind.size()), kind.data(), static_cast<int>(name.size()),
            name.data());
    } else {
        log("missing %.*s: %.*s (%.*s)", static_cast<int>(kind.size()), kind.data(),
            static_cast<int>(name.size()), name.data(), static_cast<int>(reason.size()), reason.data());
    }
}

}  // namespace

bool isFirstAssetReport(std::string_view what) {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    // The set is emptied here, at the first question after a change; the setters only raise the
    // number.
    if (s.toldGeneration != s.generation) {
        s.told.clear();
        s.toldGeneration = s.generation;
    }
    return s.told.emplace(what).second;
}

void reportMissingAsset(std::string_view kind, std::string_view name, std::string_view reason) {
    // The folder test comes first, so a name is not marked as told while the folder line stands in
    // for it. The line breaks keep the parts of the key apart: without them, kind "font" with name
    // "s/a" and kind "fonts" with name "/a" would make the same key.
    if (!toldFolderIsMissing() &&
        isFirstAssetReport("missing " + std::string(kind) + '\n' + std::string(name) + '\n' + std::string(reason)))
        logMissing(kind, name, reason);
    // Locked only now, because both calls above take the mutex themselves. The name is added
    // whatever they returned, so the list can hold duplicates.
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    s.missing.emplace_back(name);
}

std::vector<std::string> missingAssetsReported() {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    return s.missing;
}

void clearMissingAssetsReported() {
    AssetState& s = state();
    std::lock_guard lock(s.mutex);
    s.missing.clear();
    // folderMissingToldAt is left alone, so the line about an absent folder still waits for a
    // change of source or folder.
    s.told.clear();
}

}  // namespace pe

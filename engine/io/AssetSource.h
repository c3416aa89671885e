// Where asset bytes come from. On the desktop the assets are files in one
// folder; on a device they are packed into the app and a backend's source
// reaches them (SdlAssetSource). Every asset reader goes through the installed source
// (pe::setAssetSource in Assets.h), never to the filesystem itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

class AssetSource {
public:
    virtual ~AssetSource() = default;

    // Both refuse (with a log line) names that are absolute or step up with
    // "..", whatever the source, so a name never reaches outside the assets.
    bool exists(std::string_view name) const;
    std::optional<std::vector<uint8_t>> read(std::string_view name) const;
    // At most the first `maxBytes` of the asset (a header), without reading the rest.
    std::optional<std::vector<uint8_t>> readStart(std::string_view name, size_t maxBytes) const;

protected:
    // Called with checked names only.
    virtual bool existsChecked(const std::string& name) const = 0;
    virtual std::optional<std::vector<uint8_t>> readChecked(const std::string& name) const = 0;
    // By default the whole asset, cut; a source that can stop early does.
    virtual std::optional<std::vector<uint8_t>> readStartChecked(const std::string& name, size_t maxBytes) const;
};

// Files under a folder. Without a folder it follows pe::assetRoot() at every
// call, so setAssetRoot keeps working (the desktop's default source).
class FolderAssetSource final : public AssetSource {
public:
    FolderAssetSource() = default;
    explicit FolderAssetSource(std::filesystem::path root) : root_(std::move(root)) {}

protected:
    bool existsChecked(const std::string& name) const override;
    std::optional<std::vector<uint8_t>> readChecked(const std::string& name) const override;
    std::optional<std::vector<uint8_t>> readStartChecked(const std::string& name, size_t maxBytes) const override;

private:
    std::filesystem::path pathOf(const std::string& name) const;
    std::optional<std::filesystem::path> root_;
};

// True for names that stay inside the assets: relative, no ".." part, no NUL.
bool isSafeAssetName(std::string_view name);

}  // namespace pe

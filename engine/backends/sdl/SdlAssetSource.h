// Implements AssetSource over SDL_RWFromFile: on Android a relative name
// opens an asset packed in the APK; elsewhere a file relative to the working
// directory.
#pragma once

#include <string>

#include "engine/io/AssetSource.h"

namespace pe {

// The prefix ("" on a device) is put before every name.
class SdlAssetSource final : public AssetSource {
public:
    explicit SdlAssetSource(std::string prefix = {}) : prefix_(std::move(prefix)) {}

protected:
    bool existsChecked(const std::string& name) const override;
    std::optional<std::vector<uint8_t>> readChecked(const std::string& name) const override;
    std::optional<std::vector<uint8_t>> readStartChecked(const std::string& name, size_t maxBytes) const override;

private:
    std::string prefix_;
};

}  // namespace pe

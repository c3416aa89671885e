// The asset files the game can ask for, and a check that an asset folder
// holds each of them in a readable form.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pe {
class AssetSource;
}

// Every asset file name, relative to the asset folder ("fonts/Marker Felt.ttf"),
// in the order of the asset manifest (tools/assets_manifest.py): the
// manifest's own files, then the strip picture of each row of the activity
// chain.
std::span<const std::string_view> allAssetNames();
// The manifest's own files (AssetCatalogNames.cpp, generated with the pack).
std::span<const std::string_view> manifestAssetNames();

// One line "<name>: <problem>" for each catalogued asset that is missing from
// dir or cannot be read as what its name says, read through to its end: a
// picture that is not a whole PNG (every chunk and its CRC, the image data
// inflated to full size), a property list that does not parse, a sound whose
// chunks or frames stop short, a font whose tables are cut or garbled.
// Catalog order; empty when the folder is complete.
std::vector<std::string> missingOrUnreadableAssets(const std::filesystem::path& dir);
// The same check through an asset source (e.g. the one installed).
std::vector<std::string> missingOrUnreadableAssets(const pe::AssetSource& source);

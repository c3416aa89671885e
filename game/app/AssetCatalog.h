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
// in the order of the asset manifest (tools/assets_manifest.py).
std::span<const std::string_view> allAssetNames();

// One line "<name>: <problem>" for each catalogued asset that is missing from
// dir or cannot be read as what its name says: a picture that is not a PNG
// (signature and header chunk), a property list that does not parse, a sound
// or font that is empty or does not start as its format does. Catalog order;
// empty when the folder is complete.
std::vector<std::string> missingOrUnreadableAssets(const std::filesystem::path& dir);
// The same check through an asset source (e.g. the one installed).
std::vector<std::string> missingOrUnreadableAssets(const pe::AssetSource& source);

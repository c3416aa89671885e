// Sprite sheets: many images packed into one texture, described by a
// property list (formats 0 to 3 of the common packer).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Plist.h"

namespace pe {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;          // pixels in the texture, as the image stands unrotated
    bool rotated = false;  // stored turned a quarter clockwise
    Vec2 offset;        // trimmed rectangle's centre from the original's centre
    Size sourceSize;    // the untrimmed image
};

struct SpriteSheet {
    bool ok = false;
    int format = 0;               // 0..3
    std::string textureFileName;  // relative to the sheet's folder
    Size textureSize;             // from the metadata; zero when not given
    std::vector<SpriteSheetFrame> frames;  // in file order; aliases add frames

    const SpriteSheetFrame* find(std::string_view name) const;
};

// Missing or damaged file: one log line, reportMissingAsset, ok == false.
SpriteSheet readSpriteSheet(const std::filesystem::path& file);
// The same for a sheet's text in memory (an asset's bytes); `sourceName`
// names it in log lines, and without metadata its image is named after it.
SpriteSheet parseSpriteSheet(std::string_view xml, std::string_view sourceName);

}  // namespace pe

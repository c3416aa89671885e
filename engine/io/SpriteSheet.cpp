/*
 * Turns a property list describing a packed texture into a SpriteSheet. Both entry points parse
 * quietly, one from disk and one from memory, and hand the value or its error text to sheetFrom,
 * which reports failures in one place. It reads the metadata first, because the format number
 * decides through parseFrame which keys a frame is read from; each reader fills the same frame
 * fields. A fault in the sheet as a whole gives an empty sheet with ok false, while an unreadable
 * frame costs only itself and its aliases.
 */
#include "engine/io/SpriteSheet.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"

namespace pe {

// Scans in file order, so the first of two frames with the same name wins. The pointer leads into
// `frames` and dangles once that vector reallocates or the sheet is gone.
const SpriteSheetFrame* SpriteSheet::find(std::string_view name) const {
    for (const SpriteSheetFrame& f : frames) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

namespace {

std::optional<SpriteSheetFrame> frameFormat0(const PlistValue& d) {
    if (!d.has("width") || !d.has("height")) return std::nullopt;
    SpriteSheetFrame f;
    f.rect = {d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat()};
    f.offset = {d["offsetX"].asFloat(), d["offsetY"].asFloat()};
    // The sign is dropped, so -64 counts as 64. Without an original size the packed size stands
    // in, as for an untrimmed image.
    f.sourceSize = {std::fabs(d["originalWidth"].asFloat(f.rect.size.width)),
                    std::fabs(d["originalHeight"].asFloat(f.rect.size.height))};
    return f;
}

std::optional<SpriteSheetFrame> frameFormat1or2(const PlistValue& d, int format) {
    std::optional<Rect> rect = parsePlistRect(d["frame"].asString());
    if (!rect) return std::nullopt;
    SpriteSheetFrame f;
    f.rect = *rect;
    // Format 1 frames are never rotated, even if the key is present.
    f.rotated = format == 2 && d["rotated"].asBool();
    f.offset = parsePlistPoint(d["offset"].asString()).value_or(Vec2{});
    f.sourceSize = parsePlistSize(d["sourceSize"].asString()).value_or(rect->size);
    return f;
}

std::optional<SpriteSheetFrame> frameFormat3(const PlistValue& d) {
    std::optional<Rect> rect = parsePlistRect(d["textureRect"].asString());
    if (!rect) return std::nullopt;
    SpriteSheetFrame f;
    f.rect = *rect;
    // spriteSize replaces the size but not the position: textureRect {{2,3},{10,20}} with
    // spriteSize {12,22} gives 12 x 22 at (2,3). This must come before sourceSize, whose fallback
    // is the final size.
    if (auto size = parsePlistSize(d["spriteSize"].asString())) f.rect.size = *size;
    f.rotated = d["textureRotated"].asBool();
    f.offset = parsePlistPoint(d["spriteOffset"].asString()).value_or(Vec2{});
    f.sourceSize = parsePlistSize(d["spriteSourceSize"].asString()).value_or(f.rect.size);
    return f;
}

std::optional<SpriteSheetFrame> parseFrame(const PlistValue& d, int format) {
    switch (format) {
        case 0: return frameFormat0(d);
        case 1:
        case 2: return frameFormat1or2(d, format);
        case 3: return frameFormat3(d);
        default: return std::nullopt;
    }
}

std::string sheetTextureName(const PlistValue& meta, std::string_view source) {
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        std::string name = meta[key].asString();
        if (!name.empty()) return name;
    }
    // Without metadata the image is named after the sheet.
    return std::filesystem::path(source).stem().string() + ".png";
}

SpriteSheet damagedSheet(std::string_view source, std::string_view reason) {
    reportMissingAsset("sprite sheet", source, reason);
    return SpriteSheet{};
}

// `source` names the sheet in log lines and gives the default image name.
SpriteSheet sheetFrom(const std::optional<PlistValue>& root, const std::string& error, std::string_view source) {
    if (!root) return damagedSheet(source, error);
    const PlistValue& frames = (*root)["frames"];
    if (!frames.isDict()) return damagedSheet(source, "no frames dictionary");

    const PlistValue& meta = (*root)["metadata"];
    SpriteSheet sheet;
    sheet.format = meta["format"].asInt(0);
    // Checked before the loop, so a bad format gives one report instead of a skipped-frame line
    // for every entry.
    if (sheet.format < 0 || sheet.format > 3)
        return damagedSheet(source, "unknown format " + std::to_string(sheet.format));
    sheet.textureFileName = sheetTextureName(meta, source);
    sheet.textureSize = parsePlistSize(meta["size"].asString()).value_or(Size{});

    for (const auto& [name, entry] : frames.entries()) {
        std::optional<SpriteSheetFrame> frame = parseFrame(entry, sheet.format);
        if (!frame) {
            log("sprite sheet %.*s: frame \"%s\" has no readable rectangle, skipped", static_cast<int>(source.size()),
                source.data(), name.c_str());
            continue;
        }
        frame->name = name;
        sheet.frames.push_back(*frame);
        // An alias becomes a full copy under its own name, so find needs no second lookup. Frame
        // "a" with aliases "b" and "" adds two frames, as empty names are dropped.
        for (const PlistValue& alias : entry["aliases"].items()) {
            SpriteSheetFrame copy = *frame;
            copy.name = alias.asString();
            if (!copy.name.empty()) sheet.frames.push_back(std::move(copy));
        }
    }
    // Set even when every frame was skipped: ok vouches for the sheet's structure, not for its
    // having frames.
    sheet.ok = true;
    return sheet;
}

}  // namespace

SpriteSheet readSpriteSheet(const std::filesystem::path& file) {
    std::string error;
    std::optional<PlistValue> root = readPlistQuietly(file, error);
    return sheetFrom(root, error, file.string());
}

SpriteSheet parseSpriteSheet(std::string_view xml, std::string_view sourceName) {
    std::string error;
    std::optional<PlistValue> root = parsePlistQuietly(xml, error);
    return sheetFrom(root, error, sourceName);
}

}  // namespace pe

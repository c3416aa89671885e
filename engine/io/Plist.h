// Property lists (the XML form) and the two asset formats built on them:
// sprite sheets and particle-emitter descriptions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace pe {

// One value of a property list. Accessors never fail: a missing key, an
// index past the end or a value of another type gives the caller's default.
class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data, Date };
    using Entries = std::vector<std::pair<std::string, PlistValue>>;  // in file order
    using Items = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeDict(Entries entries);
    static PlistValue makeArray(Items items);
    static PlistValue makeString(std::string text);
    static PlistValue makeDate(std::string isoText);
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeData(std::vector<uint8_t> bytes);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Dictionary lookup; a shared empty value when absent or not a dict.
    const PlistValue& operator[](std::string_view key) const;
    bool has(std::string_view key) const;
    // Array element; a shared empty value when out of range or not an array.
    const PlistValue& operator[](size_t index) const;
    // Number of entries of a dict or items of an array; 0 otherwise.
    size_t size() const;
    const Entries& entries() const;
    const Items& items() const;

    // Numbers convert between integer, real and bool; a string holding a
    // number (some tools write them so) converts too.
    std::string asString(std::string_view def = {}) const;
    int64_t asInteger(int64_t def = 0) const;
    int asInt(int def = 0) const;
    double asReal(double def = 0) const;
    float asFloat(float def = 0) const { return static_cast<float>(asReal(def)); }
    bool asBool(bool def = false) const;
    const std::vector<uint8_t>& asData() const;

private:
    Type type_ = Type::None;
    std::string text_;  // string, date
    int64_t integer_ = 0;
    double real_ = 0;
    bool bool_ = false;
    std::vector<uint8_t> data_;
    Entries entries_;
    Items items_;
};

// The top value of an XML property list; nullopt (and one log line naming
// the file) when the file is missing or not a well-formed property list.
std::optional<PlistValue> readPlist(const std::filesystem::path& file);
std::optional<PlistValue> parsePlist(std::string_view xml, std::string_view sourceName = "<memory>");

// Numbers out of the "{x,y}" and "{{x,y},{w,h}}" strings of sprite sheets.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

// gzip or zlib stream (told apart by its header); nullopt when damaged.
std::optional<std::vector<uint8_t>> inflateBytes(std::span<const uint8_t> compressed);

// ---- sprite sheets ----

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

// ---- particle descriptions ----

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
    bool operator==(const ParticleColor&) const = default;
};

// Every field of the common particle-designer description. Units as in the
// file: seconds, degrees, points, points per second.
struct ParticleConfig {
    bool ok = false;
    int maxParticles = 0;
    float angle = 0, angleVariance = 0;
    float duration = -1;  // -1: runs until stopped
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;
    float startParticleSize = 0, startParticleSizeVariance = 0;
    float finishParticleSize = 0, finishParticleSizeVariance = 0;  // -1: same as start
    Vec2 sourcePosition, sourcePositionVariance;
    float speed = 0, speedVariance = 0;
    float particleLifespan = 0, particleLifespanVariance = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    bool rotationIsDir = false;
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    float emissionRate = 0;  // particles per second; maxParticles / lifespan when not given
    std::string textureFileName;           // relative to the description's folder
    std::vector<uint8_t> textureImageData;  // embedded image, already unpacked; empty if none
    int yCoordFlipped = 1;                  // the file's value, for the renderer

    static constexpr int kGravity = 0;
    static constexpr int kRadius = 1;
};

// Missing or damaged file: one log line, reportMissingAsset, ok == false.
ParticleConfig readParticleConfig(const std::filesystem::path& file);
// The same for a description's text in memory (an asset's bytes).
ParticleConfig parseParticleConfig(std::string_view xml, std::string_view sourceName);

}  // namespace pe

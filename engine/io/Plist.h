// Property lists in their XML form: the values and their readers. The
// asset formats built on them: SpriteSheet.h, ParticleDescription.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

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
    static PlistValue makeInteger(int64_t v, std::string sourceText = {});
    static PlistValue makeReal(double v, std::string sourceText = {});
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
    // The text the file gave: a string's or date's, and a number's as
    // written (for messages: 1e20 held at the integer range still reads "1e20").
    const std::string& sourceText() const;

private:
    Type type_ = Type::None;
    std::string text_;  // string, date; a number's text as written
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
// The same without the log line: the reason goes to `error` (for readers of
// formats built on property lists, which log in their own words).
std::optional<PlistValue> readPlistQuietly(const std::filesystem::path& file, std::string& error);
std::optional<PlistValue> parsePlistQuietly(std::string_view xml, std::string& error);

// Numbers out of the "{x,y}" and "{{x,y},{w,h}}" strings of sprite sheets.
std::optional<Vec2> parsePlistPoint(std::string_view text);
std::optional<Size> parsePlistSize(std::string_view text);
std::optional<Rect> parsePlistRect(std::string_view text);

// gzip or zlib stream (told apart by its header); nullopt when damaged.
std::optional<std::vector<uint8_t>> inflateBytes(std::span<const uint8_t> compressed);

}  // namespace pe

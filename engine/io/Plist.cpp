/*
 * Reads XML property lists into a tree of PlistValue and gives forgiving access to it. A file is
 * loaded whole, checked for the binary format, parsed by pugixml and walked recursively by
 * PlistParser; the first error ends the walk and no partial tree is returned. Reading the tree is
 * lenient instead: a missing key, a wrong type or an index out of range leads to a shared empty
 * value or the caller's default, so lookups can be chained without checks. The quiet readers hand
 * back the error and the other two log it. Inflating and "{x,y}" strings are separate helpers.
 */
#include "engine/io/Plist.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include <pugixml.hpp>
#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"

namespace pe {

// ---- PlistValue ----

PlistValue PlistValue::makeDict(Entries entries) {
    // Each maker sets the type together with the one member that type uses; the accessors look at
    // the type first and read no other member.
    PlistValue v;
    v.type_ = Type::Dict;
    v.entries_ = std::move(entries);
    return v;
}

PlistValue PlistValue::makeArray(Items items) {
    PlistValue v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}

PlistValue PlistValue::makeString(std::string text) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(text);
    return v;
}

// A date is kept as text and never interpreted: asString returns it, while the number and bool
// accessors give their default.
PlistValue PlistValue::makeDate(std::string isoText) {
    PlistValue v;
    v.type_ = Type::Date;
    v.text_ = std::move(isoText);
    return v;
}

// sourceText keeps what the file wrote, because i may already be held at the end of its range; a
// report can then show the real digits.
PlistValue PlistValue::makeInteger(int64_t i, std::string sourceText) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = i;
    v.text_ = std::move(sourceText);
    return v;
}

// r may be infinite or NaN, as the parser accepts those words; callers that need a finite number
// have to check.
PlistValue PlistValue::makeReal(double r, std::string sourceText) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = r;
    v.text_ = std::move(sourceText);
    return v;
}

// The same member serves strings, dates and numbers. It stays empty for the types whose makers set
// no text, such as bools and containers.
const std::string& PlistValue::sourceText() const { return text_; }

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.type_ = Type::Data;
    v.data_ = std::move(bytes);
    return v;
}

namespace {

// One value for the whole program, so the accessors can return a reference for something that is
// not there. Looking up a key in it gives the same value again, which is what makes chained
// lookups work.
const PlistValue& emptyValue() {
    static const PlistValue none;
    return none;
}

// Returns a view into s, so the text behind it has to outlive the result. Blank text gives an
// empty view.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Accepts text only if the whole of it, less outer whitespace and one leading plus, is a number: "
// +12 " gives 12 and "12px" gives nullopt. A number the type cannot hold is refused too, not
// clamped; callers wanting a clamped integer parse again as double.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    text = trim(text);
    // std::from_chars does not accept a leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
#if !defined(__cpp_lib_to_chars)
    // A library without from_chars for reals (the browser build's): strtod,
    // in the C locale the program never leaves, minus its extra hex form.
    if constexpr (std::is_floating_point_v<T>) {
        // Empty text has to be refused by hand: strtod reads nothing, stops at the end of the copy
        // and would pass as 0.
        if (text.empty() || text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
        // strtod needs a terminating zero, which a view into longer text does not have.
        std::string copy(text);
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it on success, so an old ERANGE
        // would otherwise refuse a good number.
        errno = 0;
        value = static_cast<T>(std::strtod(copy.c_str(), &end));
        if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
        return value;
    } else
#endif
    {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return value;
    }
}

// The integer part of a finite real, held at the ends of the 64-bit range
// (casting a real beyond them is undefined).
int64_t saturatedInteger(double r) { return static_cast<int64_t>(std::fmax(std::fmin(r, 9.2e18), -9.2e18)); }

}  // namespace

// A linear search in file order, so the first of two equal keys wins. The reference points into
// this value and lives no longer than it does.
const PlistValue& PlistValue::operator[](std::string_view key) const {
    if (type_ != Type::Dict) return emptyValue();
    for (const auto& [k, v] : entries_) {
        if (k == key) return v;
    }
    return emptyValue();
}

// True for a key of any type, even one that the accessor used next cannot convert.
bool PlistValue::has(std::string_view key) const { return !(*this)[key].isNone(); }

const PlistValue& PlistValue::operator[](size_t index) const {
    if (type_ != Type::Array || index >= items_.size()) return emptyValue();
    return items_[index];
}

size_t PlistValue::size() const {
    if (type_ == Type::Dict) return entries_.size();
    if (type_ == Type::Array) return items_.size();
    return 0;
}

// For other types this is a static empty list, so a loop over it runs zero times and the reference
// stays valid.
const PlistValue::Entries& PlistValue::entries() const {
    static const Entries none;
    return type_ == Type::Dict ? entries_ : none;
}

const PlistValue::Items& PlistValue::items() const {
    static const Items none;
    return type_ == Type::Array ? items_ : none;
}

// Numbers and bools are not turned into text; they give def even where sourceText has something.
std::string PlistValue::asString(std::string_view def) const {
    if (type_ == Type::String || type_ == Type::Date) return text_;
    return std::string(def);
}

// Reals lose their fraction towards zero: 2.9 gives 2 and -2.9 gives -2. Infinities and NaN give
// def.
int64_t PlistValue::asInteger(int64_t def) const {
    switch (type_) {
        case Type::Integer: return integer_;
        case Type::Bool: return bool_ ? 1 : 0;
        case Type::Real: return std::isfinite(real_) ? saturatedInteger(real_) : def;
        case Type::String: {
            // Tried before double, which holds just 53 bits exactly: "9007199254740993" read as a
            // real would come back as 9007199254740992. Text such as "2.5" or "1e3" falls through
            // to the next line.
            if (auto i = parseNumber<int64_t>(text_)) return *i;
            if (auto r = parseNumber<double>(text_); r && std::isfinite(*r)) return saturatedInteger(*r);
            return def;
        }
        default: return def;
    }
}

// Holds a value beyond int at the nearer end: 3000000000 gives 2147483647, where a plain cast
// would typically wrap to -1294967296.
int PlistValue::asInt(int def) const {
    if (isNone()) return def;
    int64_t v = asInteger(def);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Reals come back as they are, infinities and NaN included. Integers beyond 53 bits may be
// rounded.
double PlistValue::asReal(double def) const {
    switch (type_) {
        case Type::Real: return real_;
        case Type::Integer: return static_cast<double>(integer_);
        case Type::Bool: return bool_ ? 1.0 : 0.0;
        case Type::String: return parseNumber<double>(text_).value_or(def);
        default: return def;
    }
}

bool PlistValue::asBool(bool def) const {
    switch (type_) {
        case Type::Bool: return bool_;
        case Type::Integer: return integer_ != 0;
        case Type::Real: return real_ != 0;
        case Type::String: {
            std::string_view t = trim(text_);
            // The words are case-sensitive. "True" is neither a listed word nor a number and gives
            // def, while "1" is true and "0.0" is false.
            if (t == "true" || t == "YES" || t == "yes") return true;
            if (t == "false" || t == "NO" || t == "no") return false;
            if (auto r = parseNumber<double>(t)) return *r != 0;
            return def;
        }
        default: return def;
    }
}

// An empty result can mean empty data or another type; has() does not tell these apart either.
const std::vector<uint8_t>& PlistValue::asData() const {
    static const std::vector<uint8_t> none;
    return type_ == Type::Data ? data_ : none;
}

// ---- inflate ----

std::optional<std::vector<uint8_t>> inflateBytes(std::span<const uint8_t> compressed) {
    // Far beyond any texture this engine loads; stops a hostile stream from filling memory.
    constexpr size_t kMaxOutput = size_t(256) << 20;
    // Zeroing sets the allocator fields to null, which makes zlib use its own; inflateInit2 reads
    // them.
    z_stream zs{};
    // 15 + 32: a 32 KiB window and automatic gzip / zlib header detection.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    // zlib declares its input pointer without const, but inflate only reads through it.
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    int rc = Z_OK;
    uint8_t chunk[16384];
    // Each round fills the chunk as far as it can and appends what came out. Errors, the size cap
    // and truncated input leave by break, so inflateEnd below runs for them too.
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        if (out.size() > kMaxOutput) break;
        // Room left in the chunk shows that no output is waiting. A full chunk may hide more of
        // it, so the loop then goes round again even with no input left.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
    }
    inflateEnd(&zs);
    // Output gathered before the stream reached its end is dropped, so a caller never gets half an
    // image.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// ---- XML property lists ----

namespace {

// Bounds the recursion from value through dict and array, and with it the stack. The top value has
// depth 0, so depth 200 is still read and 201 is refused.
constexpr int kMaxNesting = 200;

// Walks the XML nodes and builds the values from the inside out. An empty result means failure,
// with the reason in error; use one parser for each document, as error is never reset.
struct PlistParser {
    std::string error;

    // Keeps the first message. It returns an empty result so that a caller can fail and return in
    // one statement.
    std::optional<PlistValue> fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return std::nullopt;
    }

    // Picks the reader by element name, which is case-sensitive. Containers get their own depth
    // and pass on one more for what they hold.
    std::optional<PlistValue> value(const pugi::xml_node& node, int depth) {
        if (depth > kMaxNesting) return fail("nested too deeply");
        std::string_view name = node.name();
        if (name == "dict") return dict(node, depth);
        if (name == "array") return array(node, depth);
        if (name == "string") return PlistValue::makeString(node.child_value());
        if (name == "date") return PlistValue::makeDate(std::string(trim(node.child_value())));
        if (name == "true") return PlistValue::makeBool(true);
        if (name == "false") return PlistValue::makeBool(false);
        if (name == "integer") return integer(node);
        if (name == "real") return real(node);
        if (name == "data") return data(node);
        return fail("unknown element <" + std::string(name) + ">");
    }

    std::optional<PlistValue> dict(const pugi::xml_node& node, int depth) {
        PlistValue::Entries entries;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Comments and stray text between the entries are skipped.
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "key") return fail("dict entry without <key>");
            std::string key = child.child_value();
            // The value is the next element after the key. If that is another <key>, value()
            // refuses it as an unknown element.
            pugi::xml_node v = child.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) return fail("key \"" + key + "\" has no value");
            std::optional<PlistValue> parsed = value(v, depth + 1);
            if (!parsed) return std::nullopt;
            // A repeated key is stored again; lookup finds the first one, while size() counts
            // both.
            entries.emplace_back(std::move(key), std::move(*parsed));
            // Moves on to the value just read, so that the loop's step lands on the next key and
            // not on this value again.
            child = v;
        }
        return PlistValue::makeDict(std::move(entries));
    }

    std::optional<PlistValue> array(const pugi::xml_node& node, int depth) {
        PlistValue::Items items;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::optional<PlistValue> parsed = value(child, depth + 1);
            // One bad item fails the whole array, because leaving it out would shift the indexes
            // after it.
            if (!parsed) return std::nullopt;
            items.push_back(std::move(*parsed));
        }
        return PlistValue::makeArray(std::move(items));
    }

    // For "99999999999999999999" the 64-bit parse fails and the real one succeeds: the value
    // becomes 9200000000000000000 and the source text keeps the digits. "3.7" is cut to 3.
    std::optional<PlistValue> integer(const pugi::xml_node& node) {
        std::string_view text = node.child_value();
        std::string written(trim(text));
        if (auto i = parseNumber<int64_t>(text)) return PlistValue::makeInteger(*i, written);
        // Some writers put "3.0" in an integer element; beyond the range it holds at the end.
        if (auto r = parseNumber<double>(text); r && std::isfinite(*r))
            return PlistValue::makeInteger(saturatedInteger(*r), written);
        return fail("bad integer \"" + std::string(trim(text)) + "\"");
    }

    std::optional<PlistValue> real(const pugi::xml_node& node) {
        std::string_view text = node.child_value();
        // "nan" and "inf" count as reals here, but "1e999" is beyond double and fails the whole
        // list.
        if (auto r = parseNumber<double>(text)) return PlistValue::makeReal(*r, std::string(trim(text)));
        return fail("bad real \"" + std::string(trim(text)) + "\"");
    }

    std::optional<PlistValue> data(const pugi::xml_node& node) {
        std::optional<std::vector<uint8_t>> bytes = decodeBase64(node.child_value());
        if (!bytes) return fail("bad base64 in <data>");
        return PlistValue::makeData(std::move(*bytes));
    }
};

// The plist's top value, or the reason it cannot be read (no logging here).
std::optional<PlistValue> parseXmlQuietly(std::string_view xml, std::string& error) {
    // The nodes live in doc, so it has to outlast the walk. The finished values own copies of
    // their text and can leave this function.
    pugi::xml_document doc;
    // The whitespace flag keeps blank text that is an element's only child; without it <string>
    // </string> would read as empty.
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        error = std::string("XML error at byte ") + std::to_string(result.offset) + ": " + result.description();
        return std::nullopt;
    }
    pugi::xml_node top = doc.document_element();
    // The <plist> wrapper is optional: a document whose root is a bare <dict> is read the same
    // way. Inside the wrapper the first element is the value and later ones are ignored.
    if (std::string_view(top.name()) == "plist") {
        top = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!top) {
            error = "empty <plist>";
            return std::nullopt;
        }
    }
    PlistParser parser;
    std::optional<PlistValue> value = parser.value(top, 0);
    if (!value) error = parser.error;
    return value;
}

}  // namespace

std::optional<PlistValue> parsePlistQuietly(std::string_view text, std::string& error) {
    // Binary lists start with these letters; checking first gives a clear reason in place of an
    // XML error.
    if (text.starts_with("bplist")) {
        error = "binary property lists are not supported";
        return std::nullopt;
    }
    return parseXmlQuietly(text, error);
}

std::optional<PlistValue> readPlistQuietly(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // Taking ec keeps this from throwing. Folders and devices are turned away here with the same
    // message as a missing file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    // fread returns 0 both at the end and on an error, so ferror has to tell them apart, and it
    // must be asked before fclose ends the stream.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error = "read error";
        return std::nullopt;
    }
    return parsePlistQuietly(bytes, error);
}

// Logs a failure under sourceName; callers with their own report use the quiet form to avoid a
// second line.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string_view sourceName) {
    std::string error;
    std::optional<PlistValue> value = parsePlistQuietly(xml, error);
    if (!value)
        log("unreadable property list %.*s: %s", static_cast<int>(sourceName.size()), sourceName.data(),
            error.c_str());
    return value;
}

std::optional<PlistValue> readPlist(const std::filesystem::path& file) {
    std::string error;
    std::optional<PlistValue> value = readPlistQuietly(file, error);
    if (!value) log("unreadable property list %s: %s", file.c_str(), error.c_str());
    return value;
}

// ---- "{x,y}" strings ----

namespace {

// The numbers of a brace string in order, or nullopt if anything else is in it.
std::optional<std::vector<float>> braceNumbers(std::string_view text, size_t expected) {
    // Braces, commas and whitespace only separate, so nesting does not matter: "{{10,20},{30,40}}"
    // gives 10, 20, 30, 40.
    std::vector<float> numbers;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // A number runs to the next brace or comma, not to a space. "3 ,4" gives 3 and 4 because
        // parseNumber trims, while "3 4" is taken as one number and refused.
        size_t end = text.find_first_of("{},", i);
        if (end == std::string_view::npos) end = text.size();
        std::optional<float> v = parseNumber<float>(text.substr(i, end - i));
        if (!v) return std::nullopt;
        numbers.push_back(*v);
        i = end;
    }
    // Too few numbers are refused as well as too many, which lets the callers below index the
    // result without checks.
    if (numbers.size() != expected) return std::nullopt;
    return numbers;
}

}  // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text) {
    auto n = braceNumbers(text, 2);
    if (!n) return std::nullopt;
    return Vec2{(*n)[0], (*n)[1]};
}

std::optional<Size> parsePlistSize(std::string_view text) {
    auto n = braceNumbers(text, 2);
    if (!n) return std::nullopt;
    return Size{(*n)[0], (*n)[1]};
}

// The numbers go into Rect in the order written: "{{2,4},{32,16}}" gives Rect{2, 4, 32, 16}. A
// point string has two numbers and is refused.
std::optional<Rect> parsePlistRect(std::string_view text) {
    auto n = braceNumbers(text, 4);
    if (!n) return std::nullopt;
    return Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

}  // namespace pe

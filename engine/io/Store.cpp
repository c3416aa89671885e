#include "engine/io/Store.h"

#include <memory>
#include <sstream>

#include <pugixml.hpp>

#include "engine/base/AppProfile.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/io/Base64.h"
#include "engine/io/DataFolder.h"
#include "engine/io/StoreFile.h"

// File layout:
//   <store format="1">
//     <entry key="gameCounter">3</entry>
//     <entry key="odd" encoding="base64">AAEC</entry>
//   </store>
// Text that XML cannot carry unchanged (control characters, a carriage
// return, invalid UTF-8, a whitespace-only value) is stored as base64;
// a key that an attribute cannot carry goes into "key-base64".

namespace pe {

namespace {

constexpr const char* kRootName = "store";
constexpr const char* kEntryName = "entry";

// Length of the UTF-8 sequence at s[i] if it is a valid XML character, else 0.
size_t xmlCharLength(std::string_view s, size_t i) {
    Utf8Char c = decodeUtf8At(s, i);
    if (c.length == 0) return 0;
    if (c.codePoint < 0x20) return (c.codePoint == '\t' || c.codePoint == '\n') ? 1 : 0;
    if (c.codePoint == 0xFFFE || c.codePoint == 0xFFFF) return 0;  // not XML characters
    return c.length;
}

// True when the text survives XML element content unchanged: the parser
// keeps it byte for byte (no CR normalisation, no dropped whitespace).
bool fitsXmlText(std::string_view s) {
    if (!s.empty() && s.find_first_not_of(" \t\n") == std::string_view::npos) return false;
    for (size_t i = 0; i < s.size();) {
        size_t n = xmlCharLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Attribute values have tabs and newlines turned into spaces by the parser.
bool fitsXmlAttribute(std::string_view s) {
    return fitsXmlText(s) && s.find_first_of("\t\n") == std::string_view::npos;
}

std::optional<std::string> decodeBase64Text(std::string_view text) {
    std::optional<std::vector<uint8_t>> bytes = decodeBase64(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

using Values = std::map<std::string, std::string, std::less<>>;

// What a store file held: every entry that could be read, how many could
// not, and what was wrong ("" for a sound file).
struct ParsedStore {
    Values values;
    size_t lost = 0;
    std::string damage;
};

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Takes one <entry> element into the values; false when its key or its
// base64 cannot be read.
bool takeEntry(pugi::xml_node entry, Values& values) {
    std::optional<std::string> key;
    if (pugi::xml_attribute plain = entry.attribute("key")) key = plain.value();
    else if (pugi::xml_attribute coded = entry.attribute("key-base64")) key = decodeBase64Text(coded.value());
    std::string_view text = entry.child_value();
    std::optional<std::string> value = std::string_view(entry.attribute("encoding").value()) == "base64"
                                           ? decodeBase64Text(text)
                                           : std::optional<std::string>(text);
    if (!key || !value) return false;
    values[std::move(*key)] = std::move(*value);  // a later entry of the same key wins, as in a sound file
    return true;
}

// Where the next "<entry" element starts at or after `from`.
size_t findEntryStart(std::string_view xml, size_t from) {
    for (size_t at = xml.find("<entry", from); at != std::string_view::npos; at = xml.find("<entry", at + 1)) {
        size_t after = at + 6;
        if (after < xml.size() && std::string_view(" \t\r\n>/").find(xml[after]) != std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

// The length of the entry element `span` starts with: up to its end tag, or
// to "/>" when it is empty; 0 when it is cut.
size_t entryLength(std::string_view span) {
    if (size_t close = span.find("</entry>"); close != std::string_view::npos) return close + 8;
    size_t gt = span.find('>');
    return gt != std::string_view::npos && gt > 0 && span[gt - 1] == '/' ? gt + 1 : 0;
}

// For a file that is not a sound document: reads each complete <entry>
// element on its own, up to the next one, so that damage anywhere costs
// only the entries it touches. A cut entry is lost, never read cut short.
void recoverEntries(std::string_view xml, ParsedStore& parsed) {
    for (size_t start = findEntryStart(xml, 0); start != std::string_view::npos;) {
        size_t next = findEntryStart(xml, start + 1);
        std::string_view span = xml.substr(start, next == std::string_view::npos ? xml.size() - start : next - start);
        size_t length = entryLength(span);
        pugi::xml_document fragment;
        bool read = length > 0 && fragment.load_buffer(span.data(), length, kParseFlags) &&
                    std::string_view(fragment.document_element().name()) == kEntryName &&
                    takeEntry(fragment.document_element(), parsed.values);
        if (!read) ++parsed.lost;
        start = next;
    }
}

ParsedStore parseStore(std::string_view xml) {
    ParsedStore parsed;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), kParseFlags);
    pugi::xml_node root = doc.document_element();
    if (result && std::string_view(root.name()) == kRootName) {
        for (pugi::xml_node entry : root.children(kEntryName))
            if (!takeEntry(entry, parsed.values)) ++parsed.lost;
        if (parsed.lost > 0) parsed.damage = "entries with a missing key or bad base64";
        return parsed;
    }
    parsed.damage = result ? std::string("top element is not <store>")
                           : "XML error at byte " + std::to_string(result.offset) + ": " + result.description();
    recoverEntries(xml, parsed);
    return parsed;
}

std::string serializeStore(const Values& values) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    root.append_attribute("format") = 1;
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(kEntryName);
        if (fitsXmlAttribute(key)) entry.append_attribute("key") = key.c_str();
        else entry.append_attribute("key-base64") = encodeBase64(key).c_str();
        if (fitsXmlText(value)) {
            entry.text() = value.c_str();
        } else {
            entry.append_attribute("encoding") = "base64";
            entry.text() = encodeBase64(value).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(out).str();
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void KeyValueStore::load() {
    if (file_.empty()) {
        keepInMemory("no file is named (the path is empty)");
        return;
    }
    StoreFileRead read = readStoreFile(file_, kMaxFileBytes);
    target_ = read.target;
    using Kind = StoreFileRead::Kind;
    if (read.kind == Kind::Absent) return;  // nothing stored yet
    if (read.kind == Kind::Unusable) {
        keepInMemory(read.why);
        return;
    }
    // An empty file holds nothing worth keeping aside.
    if (read.fileSize > 0) {
        ParsedStore parsed = parseStore(read.bytes);
        if (read.fileSize > kMaxFileBytes)
            parsed.damage = "it holds " + std::to_string(read.fileSize) + " bytes, more than the " +
                            std::to_string(kMaxFileBytes) + " a store may hold; read up to there";
        values_ = std::move(parsed.values);
        if (!parsed.damage.empty()) {
            if (read.kind == Kind::ReadOnly)
                log("store %s is damaged (%s): kept %zu entries, lost %zu; left as it is", file_.c_str(),
                    parsed.damage.c_str(), values_.size(), parsed.lost);
            else keepDamagedFileAside(parsed.damage, parsed.lost);
        }
    }
    if (read.kind == Kind::ReadOnly) keepInMemory(read.why);
}

void KeyValueStore::keepInMemory(const std::string& why) {
    savesToFile_ = false;
    log("store %s: %s; choices are kept for this run only, nothing will be saved", file_.c_str(), why.c_str());
}

void KeyValueStore::keepDamagedFileAside(const std::string& damage, size_t lost) {
    std::string error;
    std::optional<std::filesystem::path> aside = moveFileAside(target_, error);
    if (!aside) {
        log("store %s is damaged (%s): kept %zu entries, lost %zu; it could not be moved aside (%s)", file_.c_str(),
            damage.c_str(), values_.size(), lost, error.c_str());
        return;
    }
    log("store %s is damaged (%s): kept %zu entries, lost %zu; the damaged file is kept as %s", file_.c_str(),
        damage.c_str(), values_.size(), lost, aside->c_str());
    // What was kept is on disk again at once, not only after the next write.
    if (!values_.empty()) unsaved_ = !save(serializeStore(values_));
}

std::optional<std::string> KeyValueStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(def) : it->second;
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    bool unchanged = it != values_.end() && it->second == value;
    // A value the file holds already costs no rewrite (two disk flushes); after
    // a failed save the file is behind, so every write tries again.
    if (!unchanged || unsaved_) {
        std::optional<std::string> before = it == values_.end() ? std::nullopt : std::optional(it->second);
        values_[std::string(key)] = value;
        std::string bytes = serializeStore(values_);
        if (bytes.size() > kMaxFileBytes) {
            if (before) values_[std::string(key)] = std::move(*before);
            else values_.erase(values_.find(key));
            log("store: the value of \"%.64s\" is not stored: the store would hold %zu bytes, more than its %zu",
                std::string(key).c_str(), bytes.size(), kMaxFileBytes);
            return;
        }
        if (savesToFile_) unsaved_ = !save(bytes);
    }
    if (onWrite) onWrite(key, value);
}

bool KeyValueStore::save(const std::string& bytes) const {
    std::string error;
    if (writeFileAtomically(target_, bytes, error)) return true;
    log("store not saved: %s", error.c_str());
    return false;
}

std::filesystem::path defaultStorePath() {
    const std::string& fileName = appProfile().storeFileName;
    std::string why;
    std::optional<std::filesystem::path> folder = userDataFolder(why);
    if (!folder) {
        log("no user data folder (%s); keeping preferences in the working folder", why.c_str());
        return fileName;
    }
    return *folder / fileName;
}

namespace {
std::unique_ptr<KeyValueStore>& currentStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& userStore() {
    std::unique_ptr<KeyValueStore>& store = currentStore();
    if (!store) store = std::make_unique<KeyValueStore>(defaultStorePath());
    return *store;
}

void setUserStoreFile(std::filesystem::path file) { currentStore() = std::make_unique<KeyValueStore>(std::move(file)); }

}  // namespace pe

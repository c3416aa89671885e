#include "engine/io/Store.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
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
// When `xml` is one window of a larger file (`more`), the entry it ends in
// is left for the next window: the offset where it starts is returned.
size_t recoverEntries(std::string_view xml, ParsedStore& parsed, bool more = false) {
    constexpr size_t kTagLength = 6;  // "<entry": a start cut inside it is found in the next window
    size_t resume = more ? xml.size() - std::min(xml.size(), kTagLength) : xml.size();
    for (size_t start = findEntryStart(xml, 0); start != std::string_view::npos;) {
        size_t next = findEntryStart(xml, start + 1);
        std::string_view span = xml.substr(start, next == std::string_view::npos ? xml.size() - start : next - start);
        size_t length = entryLength(span);
        if (more && next == std::string_view::npos) {
            if (length == 0) return start;  // its end is in the next window
            resume = std::max(resume, start + length);
        }
        pugi::xml_document fragment;
        bool read = length > 0 && fragment.load_buffer(span.data(), length, kParseFlags) &&
                    std::string_view(fragment.document_element().name()) == kEntryName &&
                    takeEntry(fragment.document_element(), parsed.values);
        if (!read) ++parsed.lost;
        start = next;
    }
    return resume;
}

// What a text costs in the file at most: escaped, or as base64.
size_t textCost(const std::string& text) {
    if (!fitsXmlText(text)) return (text.size() + 2) / 3 * 4;
    size_t cost = 0;
    for (char c : text) cost += c == '&' ? 5 : c == '<' || c == '>' ? 4 : c == '"' ? 6 : 1;
    return cost;
}

// What an entry costs in the file at most (tags and indentation included).
size_t entryCost(const std::string& key, const std::string& value) { return textCost(key) + textCost(value) + 48; }

size_t valuesCost(const Values& values) {
    size_t total = 0;
    for (const auto& [key, value] : values) total += entryCost(key, value);
    return total;
}

// Drops the largest entries until the rest costs at most `budget`: the
// app's own short values outlast any large one. How many were dropped.
// Entries `kept` names are never dropped.
size_t keepWithin(Values& values, size_t budget, const std::function<bool(const std::string&)>& kept = {}) {
    size_t cost = valuesCost(values);
    if (cost <= budget) return 0;
    std::vector<Values::iterator> largestFirst;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!kept || !kept(it->first)) largestFirst.push_back(it);
    std::sort(largestFirst.begin(), largestFirst.end(), [](Values::iterator a, Values::iterator b) {
        return entryCost(a->first, a->second) > entryCost(b->first, b->second);
    });
    size_t dropped = 0;
    for (Values::iterator it : largestFirst) {
        if (cost <= budget) break;
        cost -= entryCost(it->first, it->second);
        values.erase(it);
        ++dropped;
    }
    return dropped;
}

// A file larger than a store may hold, read a window at a time so that no
// entry is lost to one large entry before it, and kept within `budget` as
// it is read (memory stays bounded however large the file is).
void recoverLargeFile(const std::filesystem::path& target, size_t fileSize, size_t window, size_t budget,
                      size_t maxScanned, ParsedStore& parsed) {
    size_t offset = 0;
    while (offset < fileSize && offset < maxScanned) {
        std::optional<std::string> bytes = readStoreFileRange(target, offset, window);
        if (!bytes || bytes->empty()) break;
        bool more = offset + bytes->size() < fileSize;
        size_t stop = recoverEntries(*bytes, parsed, more);
        // An entry larger than a window is lost; the search goes on after it.
        if (stop == 0) {
            ++parsed.lost;
            stop = bytes->size() - std::min<size_t>(bytes->size(), 8);
        }
        offset += std::max<size_t>(stop, 1);
        parsed.lost += keepWithin(parsed.values, budget);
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
    // Another process writing the store: its values are read, never written.
    bool writer = (read.kind == Kind::Absent || read.kind == Kind::Writable) && holdLock();
    if (writer) removeLeftoverTemporaries(target_);
    if (read.kind == Kind::Absent) return;  // nothing stored yet
    if (read.kind == Kind::Unusable) {
        keepInMemory(read.why);
        return;
    }
    // An empty file holds nothing worth keeping aside.
    if (read.fileSize > 0) {
        ParsedStore parsed;
        if (read.fileSize > kMaxFileBytes) {
            recoverLargeFile(target_, read.fileSize, kMaxFileBytes, kMaxRecoveredBytes, kMaxScannedBytes, parsed);
            parsed.damage = "it holds " + std::to_string(read.fileSize) + " bytes, more than the " +
                            std::to_string(kMaxFileBytes) + " a store may hold";
        } else {
            parsed = parseStore(read.bytes);
        }
        // What is kept of a damaged file leaves room for the app's own writes.
        if (!parsed.damage.empty()) {
            size_t dropped = keepWithin(parsed.values, kMaxRecoveredBytes);
            if (dropped > 0) parsed.damage += "; its " + std::to_string(dropped) + " largest entries were too large to keep";
            parsed.lost += dropped;
        }
        values_ = std::move(parsed.values);
        if (!parsed.damage.empty()) {
            if (read.kind == Kind::ReadOnly || !writer)
                log("store %s is damaged (%s): kept %zu entries, lost %zu; left as it is", file_.c_str(),
                    parsed.damage.c_str(), values_.size(), parsed.lost);
            else keepDamagedFileAside(parsed.damage, parsed.lost);
        }
    }
    if (read.kind == Kind::ReadOnly) keepInMemory(read.why);
}

// False when another process holds the store's lock: this one then keeps
// its values in memory. A folder where no lock can be made (not there yet,
// read-only) leaves the store unlocked, and the next save tries again.
bool KeyValueStore::holdLock() {
    if (lock_ && lock_->state() == StoreLock::State::Held) return true;
    lock_ = std::make_unique<StoreLock>(target_);
    if (lock_->state() != StoreLock::State::HeldElsewhere) return true;
    keepInMemory("another copy of the app is using it (" + lock_->file().string() + " is locked)");
    return false;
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
    if (!values_.empty()) {
        std::string bytes = serializeStore(values_);
        unsaved_ = !save(bytes);
        if (unsaved_) pending_ = std::move(bytes);
    }
}

std::optional<std::string> KeyValueStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    used_.emplace(key);
    return it->second;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    used_.emplace(key);
    return it->second;
}

// Makes room for the app's own values when that is enough: drops the
// entries this run has not used, the largest first, until the rest leaves
// the room a recovered file leaves, and gives the file's new bytes; nothing
// when even the app's own values would not fit (then nothing is dropped).
std::optional<std::string> KeyValueStore::dropUnusedEntries(std::string_view keep) {
    auto used = [&](const std::string& key) { return key == keep || used_.count(key) > 0; };
    Values kept = values_;
    size_t dropped = keepWithin(kept, kMaxRecoveredBytes, used);
    if (dropped == 0) return std::nullopt;
    std::string bytes = serializeStore(kept);
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    values_ = std::move(kept);
    log("store %s: %zu entries this app does not use were dropped, the largest first, to make room for \"%.64s\"",
        file_.c_str(), dropped, std::string(keep).c_str());
    return bytes;
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    bool unchanged = it != values_.end() && it->second == value;
    // A value the file holds already costs no rewrite; after a failed save
    // the file is behind, so every write tries again.
    if (!unchanged || unsaved_) {
        std::optional<std::string> before = it == values_.end() ? std::nullopt : std::optional(it->second);
        values_[std::string(key)] = value;
        std::string bytes = serializeStore(values_);
        if (bytes.size() > kMaxFileBytes)
            if (std::optional<std::string> roomier = dropUnusedEntries(key)) bytes = std::move(*roomier);
        if (bytes.size() > kMaxFileBytes) {
            if (before) values_[std::string(key)] = std::move(*before);
            else values_.erase(values_.find(key));
            log("store: the value of \"%.64s\" is not stored: the store would hold %zu bytes, more than its %zu",
                std::string(key).c_str(), bytes.size(), kMaxFileBytes);
            return;
        }
        pending_ = std::move(bytes);
    }
    used_.emplace(key);
    if (onWrite) onWrite(key, value);
}

bool KeyValueStore::flush() {
    if (!pending_) return !unsaved_;
    if (!savesToFile_) {
        pending_.reset();
        return false;
    }
    unsaved_ = !save(*pending_);
    if (unsaved_) return false;  // still pending: the next flush tries again
    pending_.reset();
    if (onSaved) onSaved();
    return true;
}

KeyValueStore::~KeyValueStore() { flush(); }

bool KeyValueStore::save(const std::string& bytes) {
    // A store whose folder came only later is locked at its first save.
    if (!holdLock()) return false;
    std::string error;
    if (writeFileAtomically(target_, bytes, error)) {
        lastSaveError_.clear();
        return true;
    }
    // Once for each cause, not once a frame.
    if (error != lastSaveError_) log("store not saved: %s", error.c_str());
    lastSaveError_ = std::move(error);
    return false;
}

std::filesystem::path defaultStorePath() {
    const std::string& fileName = appProfile().storeFileName;
    std::string why;
    std::optional<std::filesystem::path> folder = userDataFolder(why);
    if (!folder) {
        std::error_code ec;
        std::filesystem::path here = std::filesystem::current_path(ec) / fileName;
        log("no user data folder (%s); keeping preferences in the working folder, as %s", why.c_str(),
            (ec ? std::filesystem::path(fileName) : here).c_str());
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

void flushUserStore() {
    if (std::unique_ptr<KeyValueStore>& store = currentStore()) store->flush();
}

void setUserStoreFile(std::filesystem::path file) {
    currentStore().reset();  // what it had not saved yet reaches its file before the new store reads
    currentStore() = std::make_unique<KeyValueStore>(std::move(file));
}

}  // namespace pe

#include "engine/io/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <SDL.h>
#include <pugixml.hpp>

#include "engine/host/Log.h"
#include "engine/io/Base64.h"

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
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return (c >= 0x20 || c == '\t' || c == '\n') ? 1 : 0;
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (len == 0 || c > 0xF4 || i + len > s.size()) return 0;
    uint32_t cp = c & (0x3F >> (len - 1));
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[len] || cp > 0x10FFFF) return 0;  // overlong, or beyond Unicode
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;               // surrogates
    if (cp == 0xFFFE || cp == 0xFFFF) return 0;               // not XML characters
    return len;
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

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

// The entries of a store document, or the reason it is not one.
std::optional<std::map<std::string, std::string, std::less<>>> parseStore(std::string_view xml,
                                                                          std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        error = std::string("XML error at byte ") + std::to_string(result.offset) + ": " + result.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != kRootName) {
        error = "top element is not <store>";
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (pugi::xml_node entry : root.children(kEntryName)) {
        std::optional<std::string> key;
        if (pugi::xml_attribute plain = entry.attribute("key")) key = plain.value();
        else if (pugi::xml_attribute coded = entry.attribute("key-base64")) key = decodeBase64Text(coded.value());
        std::string_view text = entry.child_value();
        std::optional<std::string> value = std::string_view(entry.attribute("encoding").value()) == "base64"
                                               ? decodeBase64Text(text)
                                               : std::optional<std::string>(text);
        if (!key || !value) {
            error = "entry with a missing key or bad base64";
            return std::nullopt;
        }
        values[std::move(*key)] = std::move(*value);
    }
    return values;
}

std::string serializeStore(const std::map<std::string, std::string, std::less<>>& values) {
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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing written.
void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes "<file>.tmp", flushes it to disk and renames it over the file.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create ") + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        error = std::string("cannot write ") + tmp.string() + ": " + std::strerror(savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectory(file.parent_path());
    return true;
}

// "<file>.corrupt", or the first free "<file>.corrupt.N", so that an earlier
// damaged file is never overwritten.
std::filesystem::path freeCorruptName(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".corrupt";
    std::error_code ec;
    if (!std::filesystem::exists(base, ec)) return base;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = base;
        candidate += "." + std::to_string(n);
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void KeyValueStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // nothing stored yet
    std::string error;
    std::optional<std::string> bytes = readWholeFile(file_, error);
    // An empty file holds nothing worth keeping aside.
    if (bytes && bytes->empty()) return;
    if (bytes) {
        if (auto values = parseStore(*bytes, error)) {
            values_ = std::move(*values);
            return;
        }
    }
    moveDamagedFileAside(error);
}

void KeyValueStore::moveDamagedFileAside(const std::string& reason) {
    std::filesystem::path aside = freeCorruptName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        log("store %s is damaged (%s) and could not be moved aside (%s); starting empty", file_.c_str(),
            reason.c_str(), ec.message().c_str());
    } else {
        log("store %s is damaged (%s); kept as %s, starting empty", file_.c_str(), reason.c_str(), aside.c_str());
    }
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
    if (it == values_.end()) values_.emplace(std::string(key), std::string(value));
    else if (!unchanged) it->second.assign(value);
    // A value the file holds already costs no rewrite (two disk flushes); after
    // a failed save the file is behind, so every write tries again.
    if (!unchanged || unsaved_) unsaved_ = !save();
    if (onWrite) onWrite(key, value);
}

bool KeyValueStore::save() const {
    std::string error;
    if (writeFileAtomically(file_, serializeStore(values_), error)) return true;
    log("store not saved: %s", error.c_str());
    return false;
}

std::filesystem::path defaultStorePath() {
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("pimbrella", "pimbrella"), &SDL_free);
    if (!pref) {
        log("no user data folder (%s); keeping preferences in the working folder", SDL_GetError());
        return "UserDefault.xml";
    }
    return std::filesystem::path(pref.get()) / "UserDefault.xml";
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

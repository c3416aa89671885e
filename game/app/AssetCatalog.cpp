#include "app/AssetCatalog.h"

#include <array>
#include <cstdint>
#include <optional>

#include "engine/io/AssetSource.h"
#include "engine/io/ImageInfo.h"
#include "engine/io/Plist.h"

namespace {

namespace fs = std::filesystem;

bool startsWith(const std::vector<uint8_t>& bytes, std::string_view magic, size_t at = 0) {
    return bytes.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// An MPEG audio frame starts with eleven set bits.
bool isFrameSync(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes.size() > at + 1 && bytes[at] == 0xff && (bytes[at + 1] & 0xe0) == 0xe0;
}

std::string mp3Problem(const std::vector<uint8_t>& bytes) {
    size_t audio = 0;
    if (startsWith(bytes, "ID3")) {
        if (bytes.size() < 10) return "truncated ID3 tag";
        // The tag's size is four 7-bit bytes after the 10-byte header.
        audio = 10 + ((size_t(bytes[6]) << 21) | (size_t(bytes[7]) << 14) | (size_t(bytes[8]) << 7) | bytes[9]);
    }
    return isFrameSync(bytes, audio) ? "" : "no MP3 audio frame";
}

std::string wavProblem(const std::vector<uint8_t>& bytes) {
    constexpr size_t kHeader = 44;
    if (!startsWith(bytes, "RIFF") || !startsWith(bytes, "WAVE", 8)) return "not a RIFF/WAVE file";
    return bytes.size() > kHeader ? "" : "no audio data";
}

std::string fontProblem(const std::vector<uint8_t>& bytes) {
    static constexpr std::array<std::string_view, 3> kMagics = {std::string_view("\0\1\0\0", 4), "true", "OTTO"};
    for (std::string_view magic : kMagics)
        if (startsWith(bytes, magic) && bytes.size() > 12) return "";
    return "not a TrueType/OpenType font";
}

std::string plistProblem(std::string_view name, const std::vector<uint8_t>& bytes) {
    std::string_view xml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::optional<pe::PlistValue> top = pe::parsePlist(xml, name);
    if (!top) return "not a property list";
    return top->isDict() ? "" : "property list without a top dictionary";
}

// Empty when the file reads as its kind, else what is wrong.
std::string problemOf(const pe::AssetSource& source, std::string_view name) {
    if (!source.exists(name)) return "missing";
    std::optional<std::vector<uint8_t>> bytes = source.read(name);
    if (!bytes) return "cannot be read";
    if (bytes->empty()) return "empty";
    std::string ext = fs::path(name).extension().string();
    if (ext == ".png") return pe::readPngSize(std::span<const uint8_t>(*bytes)) ? "" : "not a PNG image";
    if (ext == ".plist") return plistProblem(name, *bytes);
    if (ext == ".mp3") return mp3Problem(*bytes);
    if (ext == ".wav") return wavProblem(*bytes);
    if (ext == ".ttf") return fontProblem(*bytes);
    return "";
}

}  // namespace

std::vector<std::string> missingOrUnreadableAssets(const std::filesystem::path& dir) {
    return missingOrUnreadableAssets(pe::FolderAssetSource(dir));
}

std::vector<std::string> missingOrUnreadableAssets(const pe::AssetSource& source) {
    std::vector<std::string> problems;
    for (std::string_view name : allAssetNames()) {
        std::string problem = problemOf(source, name);
        if (!problem.empty()) problems.push_back(std::string(name) + ": " + problem);
    }
    return problems;
}

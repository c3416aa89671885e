/*
 * Reads asset bytes by name, with the name check kept apart from the reading. The public calls
 * pass each name through checkName and reach the protected virtuals only when it holds, so a
 * source need not check names itself. The folder source joins the name to its root and treats
 * anything but a regular file as absent. A refused name, an absent file and a failed open all give
 * nullopt; only the refusal is logged here.
 */
#include "engine/io/AssetSource.h"

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"

namespace pe {

// Compares whole path parts, so "a..b" passes while "a/../b" is refused, though it would end
// inside the folder. The root tests add to is_absolute because on Windows "C:x" is not absolute,
// yet joining it could replace the asset root.
bool isSafeAssetName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

namespace {

bool checkName(std::string_view name) {
    if (isSafeAssetName(name)) return true;
    log("asset name refused (must be relative, without '..'): \"%.*s\"", static_cast<int>(name.size()), name.data());
    return false;
}

}  // namespace

bool AssetSource::exists(std::string_view name) const { return checkName(name) && existsChecked(std::string(name)); }

std::optional<std::vector<uint8_t>> AssetSource::read(std::string_view name) const {
    if (!checkName(name)) return std::nullopt;
    return readChecked(std::string(name));
}

std::optional<std::vector<uint8_t>> AssetSource::readStart(std::string_view name, size_t maxBytes) const {
    if (!checkName(name)) return std::nullopt;
    return readStartChecked(std::string(name), maxBytes);
}

std::optional<std::vector<uint8_t>> AssetSource::readStartChecked(const std::string& name, size_t maxBytes) const {
    std::optional<std::vector<uint8_t>> bytes = readChecked(name);
    if (bytes && bytes->size() > maxBytes) bytes->resize(maxBytes);
    return bytes;
}

// ---- folder ----

std::filesystem::path FolderAssetSource::pathOf(const std::string& name) const {
    return (root_ ? *root_ : assetRoot()) / name;
}

bool FolderAssetSource::existsChecked(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(pathOf(name), ec);
}

std::optional<std::vector<uint8_t>> FolderAssetSource::readChecked(const std::string& name) const {
    std::filesystem::path path = pathOf(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> FolderAssetSource::readStartChecked(const std::string& name,
                                                                        size_t maxBytes) const {
    std::filesystem::path path = pathOf(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Takes maxBytes of memory up front, however short the file is.
    std::vector<uint8_t> bytes(maxBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
    // A file shorter than maxBytes sets eof and fail but not bad, so it still counts as read. With
    // maxBytes 24 and a 10-byte file, gcount trims the result to 10.
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace pe

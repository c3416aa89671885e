/*
 * Finds the folder for pictures, offers written files to the host, deletes them and picks those
 * that exceed a bound. The host's parts live in function-local static slots that the setters
 * replace. An empty slot has its own fallback: an offer counts as taken, a removal notifies
 * nobody, and opening a folder fails with a log line.
 */
#include "engine/host/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace pe {

namespace {

std::optional<std::filesystem::path>& fixedFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

FileOfferHandler& offerHandler() {
    static FileOfferHandler handler;
    return handler;
}

const char* nonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

std::filesystem::path userPicturesFolder() {
    if (const char* xdg = nonEmptyEnv("XDG_PICTURES_DIR")) return xdg;
    if (const char* home = nonEmptyEnv("HOME")) return std::filesystem::path(home) / "Pictures";
    return {};
}

std::filesystem::path picturesFolder(std::string_view appFolder) {
    // An optional that holds an empty path still counts as set, so pictures that were turned off
    // stop here instead of falling through to the user's folder.
    if (fixedFolder()) return *fixedFolder();
    std::filesystem::path user = userPicturesFolder();
    // An empty base must stay empty: joined with appFolder it would become a path relative to the
    // working directory.
    return user.empty() ? user : user / appFolder;
}

void setPicturesFolder(std::optional<std::filesystem::path> folder) { fixedFolder() = std::move(folder); }

namespace {
std::filesystem::path& lastOffered() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

bool offerFileToUser(const std::filesystem::path& file) {
    bool taken = !offerHandler() || offerHandler()(file);
    // A refused file leaves the earlier one in place for lastPictureOffered().
    if (taken) lastOffered() = file;
    return taken;
}

std::filesystem::path lastPictureOffered() {
    std::error_code ec;
    return std::filesystem::is_regular_file(lastOffered(), ec) ? lastOffered() : std::filesystem::path();
}

void setFileOfferHandler(FileOfferHandler handler) { offerHandler() = std::move(handler); }

namespace {
std::function<void()>& pictureRemovedHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

bool removePicture(const std::filesystem::path& file) {
    std::error_code ec;
    // remove() also returns false when the file was not there, so the handler runs only after a
    // real deletion.
    if (!std::filesystem::remove(file, ec)) return false;
    if (pictureRemovedHandler()) pictureRemovedHandler()();
    return true;
}

void setPictureRemovedHandler(std::function<void()> handler) { pictureRemovedHandler() = std::move(handler); }

std::vector<std::filesystem::path> picturesBeyond(const std::filesystem::path& folder, PictureBound bound) {
    std::vector<std::filesystem::path> pictures;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png") pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.filename() > b.filename(); });
    // Newest first: kept while both bounds hold, the newest whatever it weighs.
    size_t kept = 0;
    uintmax_t bytes = 0;
    for (; kept < pictures.size(); ++kept) {
        const uintmax_t size = std::filesystem::file_size(pictures[kept], ec);
        // On failure file_size() returns the largest uintmax_t, which would spoil the sum, so such
        // a file counts as zero bytes.
        bytes += ec ? 0 : size;
        // Tested after this picture's size was added, so the one that crosses the byte limit is
        // itself beyond. With a bound of 5 pictures and 100 bytes, sizes 60, 30 and 20 give totals
        // 60, 90 and 110: kept stops at 2 and the third is returned.
        if (kept > 0 && (kept >= bound.pictures || bytes > bound.bytes)) break;
    }
    std::vector<std::filesystem::path> beyond(pictures.begin() + static_cast<std::ptrdiff_t>(kept), pictures.end());
    std::reverse(beyond.begin(), beyond.end());
    return beyond;
}

namespace {
FolderOpener& folderOpener() {
    static FolderOpener opener;
    return opener;
}
}  // namespace

bool openFolder(const std::filesystem::path& folder) {
    if (!folderOpener()) {
        log("open folder: no file manager here (%s)", folder.string().c_str());
        return false;
    }
    return folderOpener()(folder);
}

void setFolderOpener(FolderOpener opener) { folderOpener() = std::move(opener); }

}  // namespace pe

/*
 * Lists, deletes and shares the photos that lie directly in photo::folder(). All three go through
 * inAlbum, so a path from elsewhere is neither listed, deleted nor shared.
 */
#include "overlays/Album.h"

#include <algorithm>
#include <system_error>

#include "app/GameController.h"
#include "engine/base/Log.h"
#include "engine/host/Pictures.h"
#include "overlays/Photo.h"
#include "platform/Extras.h"

namespace album {

namespace {
// Compares paths as text without touching the disk. The empty test matters: a bare "x.png" has an
// empty parent, which would equal an empty folder.
bool inAlbum(const std::filesystem::path& photo) {
    const std::filesystem::path dir = photo::folder();
    return !dir.empty() && photo.parent_path() == dir && photo.extension() == ".png";
}
}  // namespace

std::vector<std::filesystem::path> photos() {
    std::vector<std::filesystem::path> found;
    const std::filesystem::path dir = photo::folder();
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && inAlbum(entry.path())) found.push_back(entry.path());
    // Descending by file name, which is newest first only while names sort as their times do.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.filename() > b.filename(); });
    return found;
}

bool remove(const std::filesystem::path& photo) {
    if (!inAlbum(photo) || !pe::removePicture(photo)) {
        pe::log("album: %s is not a photo of the album; nothing deleted", photo.string().c_str());
        return false;
    }
    return true;
}

void share(const std::filesystem::path& photo) {
    if (inAlbum(photo)) GameController::getInstance()->getExtras()->sharePhoto(photo.string());
}

}  // namespace album

#include "engine/host/Pictures.h"

#include <cstdlib>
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
    if (fixedFolder()) return *fixedFolder();
    std::filesystem::path user = userPicturesFolder();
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
    if (taken) lastOffered() = file;
    return taken;
}

std::filesystem::path lastPictureOffered() {
    std::error_code ec;
    return std::filesystem::is_regular_file(lastOffered(), ec) ? lastOffered() : std::filesystem::path();
}

void setFileOfferHandler(FileOfferHandler handler) { offerHandler() = std::move(handler); }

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

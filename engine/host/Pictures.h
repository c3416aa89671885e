// Pictures the player keeps: the folder they are written into, and the
// platform's way of handing a written picture on to the player (the page's
// own album in a browser, the gallery on a phone).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace pe {

// The user's pictures folder: $XDG_PICTURES_DIR, else ~/Pictures; empty when
// neither is known.
std::filesystem::path userPicturesFolder();

// Where the app writes its pictures: the folder set with setPicturesFolder,
// else `appFolder` inside the user's pictures folder. Empty: nowhere (no
// folder is known, or pictures were turned off).
std::filesystem::path picturesFolder(std::string_view appFolder);
// Fixes the folder (the headless driver's --photos; an empty path turns
// pictures off); nullopt goes back to the user's pictures folder.
void setPicturesFolder(std::optional<std::filesystem::path> folder);

// Hands a written file to the player; true when it was taken. Without a
// handler (a desktop: the file already lies in the user's folder) nothing
// happens and the answer is true. A browser host sets one that keeps it in
// the page's storage.
using FileOfferHandler = std::function<bool(const std::filesystem::path& file)>;
bool offerFileToUser(const std::filesystem::path& file);
void setFileOfferHandler(FileOfferHandler handler);
// Shows a folder in the platform's file manager; false (with a log line)
// where none is installed (headless, a browser) or it failed. The desktop
// program installs one (SdlOpenUrl.h).
using FolderOpener = std::function<bool(const std::filesystem::path& folder)>;
bool openFolder(const std::filesystem::path& folder);
void setFolderOpener(FolderOpener opener);

// Deletes a picture the app wrote and tells the host, whose copy of the
// folder (a browser's storage) follows; false when nothing was deleted.
bool removePicture(const std::filesystem::path& file);
// What a host does after a picture of its folder went (nothing without one).
void setPictureRemovedHandler(std::function<void()> handler);

// How much a bounded folder of pictures keeps (a browser's storage).
struct PictureBound {
    size_t pictures;
    uintmax_t bytes;
};
// The PNG pictures of `folder` beyond `bound`, oldest first: their names are
// their times, so the last by name is the newest, and it always stays.
std::vector<std::filesystem::path> picturesBeyond(const std::filesystem::path& folder, PictureBound bound);

// The last file handed on that is still there (what share sends along);
// empty when none is.
std::filesystem::path lastPictureOffered();

}  // namespace pe

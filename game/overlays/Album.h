// The photo album of the grown-ups' corner: the photos the camera button
// wrote into the game's pictures folder (photo::folder()), newest first.
// Nothing leaves the device but what a grown-up shares from here.
#pragma once

#include <filesystem>
#include <vector>

namespace album {

// The photos, newest first (their names are their times).
std::vector<std::filesystem::path> photos();
// Deletes a photo of the album; false (with a log line) for anything else.
bool remove(const std::filesystem::path& photo);
// Hands a photo to the platform's share (a browser's share sheet, the
// host's share on a phone); on a desktop the photos' folder opens, and a
// note says where they lie.
void share(const std::filesystem::path& photo);

}  // namespace album

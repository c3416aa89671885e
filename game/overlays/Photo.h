// A photo of the finished look: the running scene drawn off the screen
// without its buttons, tool footer and panels, written as a PNG into the
// player's pictures folder (the platform then hands it on: the gallery on a
// phone, a download in a browser).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>

namespace pe {
class Node;
}

namespace photo {

// The folder the game's photos go into ("Pimbrella" in the user's pictures
// folder unless the host fixed another); empty: nowhere.
std::filesystem::path folder();

// A file in `folder` for a photo taken at `when` (local time) that is not
// there yet: "2026-12-25_07-30-12.png", else "..._2.png", "..._3.png", ...
std::filesystem::path freshName(const std::filesystem::path& folder, std::chrono::system_clock::time_point when);

// Whether a photo shows `n` (a node of the scene; its subtree goes with it):
// not the buttons, menus, lists, progress bars, bursts, panels or footer.
bool shows(const pe::Node* n);

// Draws `scene` without the nodes a photo does not show (and `alsoLeaveOut`)
// and writes it; the file written, or nothing after one log line.
std::optional<std::filesystem::path> take(pe::Node* scene, std::span<pe::Node* const> alsoLeaveOut = {});

}  // namespace photo

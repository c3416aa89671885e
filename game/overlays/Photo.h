// A photo of the finished look: the running scene drawn off the screen
// without its buttons, tool footer and panels, framed on the character and
// written as a PNG into the player's pictures folder (the platform then
// hands it on: the gallery on a phone, a download in a browser).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Types.h"

namespace pe {
class Node;
}

namespace photo {

// A scene that can be photographed: what its photos are framed on.
class Subject {
public:
    virtual ~Subject() = default;
    // The character (with what it wears).
    virtual std::vector<pe::Node*> photoSubject() const = 0;
};

// The folder the game's photos go into ("Pimbrella" in the user's pictures
// folder unless the host fixed another); empty: nowhere.
std::filesystem::path folder();

// The name of the `n`th try (from 1) at a file for a photo taken at `when`
// (local time): "2026-12-25_07-30-12.png", then "..._2.png", "..._3.png", ...
std::filesystem::path photoName(std::chrono::system_clock::time_point when, int n);

// Whether a photo shows `n` (a node of the scene; its subtree goes with it):
// not the buttons, menus, lists, progress bars, bursts, panels or footer.
bool shows(const pe::Node* n);

// What a photo of a window of `window` points shows: its whole width, from a
// little below the box of the character (`subject`) to a little above it.
// A panel that covers the character's lower edge (an arm that ends under the
// footer) ends the photo at the panel's top, so that no part of it shows.
struct Framing {
    pe::Rect frame;
    std::vector<pe::Node*> keptPanels;
};
Framing frame(pe::Size window, std::span<pe::Node* const> subject, std::span<pe::Node* const> leftOut);

// Draws `scene` without the nodes a photo does not show (and `alsoLeaveOut`),
// framed on `subject`, and writes it to a new file in the folder; the file
// written, or nothing after one log line.
std::optional<std::filesystem::path> take(pe::Node* scene, std::span<pe::Node* const> subject,
                                          std::span<pe::Node* const> alsoLeaveOut = {});

// The part of a window of `window` points an activity's card shows: the
// character's box (`character`) with a margin, grown to `aspect` (width over
// height; 0: as it is) and kept inside the window.
pe::Rect cardFrame(pe::Size window, const pe::Rect& character, float aspect);
// Draws `scene` as a photo would show it, cropped to the card frame of the
// character (`subject`), and writes it as a PNG to `file`: an activity's card
// picture. False after a log line.
bool writeCard(pe::Node* scene, std::span<pe::Node* const> subject, float aspect, const std::filesystem::path& file);

}  // namespace photo

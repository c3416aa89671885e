// A picture of part of the scene graph, taken off the screen: what a photo
// of the running scene needs.
#pragma once

#include <filesystem>
#include <span>

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/core/Renderer.h"

namespace pe {

class Node;

// Draws `root` and its subtree at their world place into a picture of
// `points` design points (world point (0, 0) at its lower-left corner), at
// the frame's pixels per point, leaving out the nodes in `leaveOut` (and
// their subtrees). The picture is opaque: what no node covers is white.
// Empty when the renderer draws no pixels.
PixelImage drawNodeWithout(Node* root, Size points, std::span<Node* const> leaveOut);

// Writes the pixels (RGBA, top row first) to `file` as a PNG; false, with a
// log line saying why, when it cannot (or no writer is installed).
bool writePng(const std::filesystem::path& file, const PixelImage& image);

// What writes PNG files: a backend installs one (installSdlPlatform). It
// returns false with `error` set when it cannot.
using PngWriter = std::function<bool(const std::filesystem::path& file, const PixelImage& image, std::string& error)>;
void setPngWriter(PngWriter writer);

}  // namespace pe

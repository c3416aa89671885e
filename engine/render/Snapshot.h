// A picture of part of the scene graph, taken off the screen: what a photo
// of the running scene needs.
#pragma once

#include <filesystem>
#include <span>

#include <functional>
#include <string>
#include <vector>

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

// The pixels (RGBA, top row first) as the bytes of a PNG file; false, with
// `error` set, when they cannot be encoded (or no encoder is installed).
bool encodePng(const PixelImage& image, std::vector<uint8_t>& png, std::string& error);

// Writes the pixels to `file` as a PNG in place of what is there
// (replaceFile: nothing half-written stays behind); false with `error` set.
bool writePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);

// What encodes PNG files: a backend installs one (installSdlPlatform). It
// returns false with `error` set when it cannot.
using PngEncoder = std::function<bool(const PixelImage& image, std::vector<uint8_t>& png, std::string& error)>;
void setPngEncoder(PngEncoder encoder);

}  // namespace pe

// After the shutter, a small framed copy of the photo just taken: it shows
// over the window's middle for a moment, then flies into the bottom-right
// corner, shrinking, as the photo goes into the album of the grown-ups'
// corner, and is gone. Traced as {"ev":"keepsake","op":"show"} and
// {"ev":"keepsake","op":"gone"}. In calm mode it stands still in the middle
// for the same time, then is gone.
#pragma once

#include <filesystem>
#include <functional>

#include "engine/base/Types.h"

namespace pe {
class Node;
}

namespace keepsake {

inline constexpr float kShowSeconds = 0.6f;  // in the middle
inline constexpr float kFlySeconds = 0.7f;   // to the corner
inline constexpr float kShownShare = 0.5f;   // of the window's width, in the middle
inline constexpr float kCornerShare = 0.12f; // ... in the corner
inline constexpr float kFrameBorder = 10;    // points of white round the picture
inline constexpr pe::Vec2 kCornerInset{80, 90};  // the corner's middle from the window's bottom-right

// The framed copy of the PNG `photo`, added to `scene` at z `z`, over the
// flash; it shows once `after` seconds (the flash) have passed, and `gone`
// runs as it leaves. Null (after a log line) when the file cannot be read.
pe::Node* fly(pe::Node* scene, const std::filesystem::path& photo, int z, float after, std::function<void()> gone);

}  // namespace keepsake

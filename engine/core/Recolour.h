// Other colours for one picture, made as its pixels are decoded: a picture
// drawn once shows in many colourings without a copy of it per colouring.
//
// Each swap names a colour of the picture and the colour it becomes. A pixel
// takes part when it lies near the line from black through `from` (the
// colour itself and its shades, lighter or darker), and it keeps its shade:
// a pixel at 80 % of `from` becomes 80 % of `to`. A pixel near several lines
// follows the nearest. Alpha is kept.
//
// Before the swaps, patches may replace parts of the picture with the pixels
// of other pictures (a part drawn another way), so a picture with a part that
// changes needs no whole copy for each way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace pe {

struct ColourSwap {
    Color3B from;
    Color3B to;
    // The shades of `from` that take part, as parts of it.
    float darkest = 0.4f, lightest = 1.2f;
    // Where in the picture it applies, in parts of its width and height from
    // the top left (a picture of two people, each in colours of their own).
    float left = 0, top = 0, right = 1, bottom = 1;
    bool operator==(const ColourSwap&) const = default;
};

// Another image asset whose pixels (alpha too) replace the picture's in the
// rectangle they cover, its top left `x`, `y` points (pixels of the 1x
// pack) from the picture's; a picture of a finer pack takes that pack's
// copy of the patch, at its pixels.
struct Patch {
    std::string asset;
    int x = 0, y = 0;
    bool operator==(const Patch&) const = default;
};

struct Recolour {
    std::vector<ColourSwap> swaps;
    std::vector<Patch> patches;  // laid in order, before the swaps
    bool empty() const { return swaps.empty() && patches.empty(); }
    bool operator==(const Recolour&) const = default;

    // How far (0..255 a channel) a pixel may lie from a line and still take part.
    static constexpr float kReach = 7;
    // The colour `c` takes from the swaps whose area holds (x, y) (parts of
    // the picture), or `c` itself when it is no shade of their colours.
    Color3B apply(Color3B c, float x = 0.5f, float y = 0.5f) const;
    // Applies it to RGBA pixels (straight alpha), `pitch` bytes a row.
    void applyTo(uint8_t* rgba, int width, int height, int pitch) const;
};

}  // namespace pe

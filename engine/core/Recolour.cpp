/*
 * Recolours by projection: a pixel is split into a shade along a swap's `from` and a distance from
 * that line, and the nearest line within reach decides. applyTo() runs apply() over the rows of a
 * picture in place, calling it once per run of equal colours. Only the swaps are handled here;
 * patches are not laid by this code.
 */
#include "engine/core/Recolour.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pe {

namespace {

// Clamps before the cast, which would otherwise wrap: 255 at shade 1.2 gives 306, stored as 255.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Color3B Recolour::apply(Color3B c, float x, float y) const {
    const ColourSwap* best = nullptr;
    // Squared distances are compared, so no root is needed. A pixel exactly kReach away stays out,
    // and on a tie the earlier swap wins.
    float bestShade = 0, bestMiss = kReach * kReach;
    for (const ColourSwap& s : swaps) {
        if (x < s.left || x >= s.right || y < s.top || y >= s.bottom) continue;
        float fr = s.from.r, fg = s.from.g, fb = s.from.b;
        float length2 = fr * fr + fg * fg + fb * fb;
        // A black `from` has no line and would divide by zero.
        if (length2 == 0) continue;
        // Example: `from` (200, 100, 0) and pixel (160, 80, 0) give 40000 / 50000 = 0.8 with no
        // miss; `to` (100, 50, 200) then yields (80, 40, 160).
        float shade = (c.r * fr + c.g * fg + c.b * fb) / length2;
        if (shade < s.darkest || shade > s.lightest) continue;
        float dr = c.r - shade * fr, dg = c.g - shade * fg, db = c.b - shade * fb;
        float miss = dr * dr + dg * dg + db * db;
        if (miss < bestMiss) best = &s, bestShade = shade, bestMiss = miss;
    }
    if (!best) return c;
    return {channel(bestShade * best->to.r), channel(bestShade * best->to.g), channel(bestShade * best->to.b)};
}

void Recolour::applyTo(uint8_t* rgba, int width, int height, int pitch) const {
    if (empty() || width <= 0 || height <= 0) return;
    // The swaps' areas cut the picture into columns of one set of swaps;
    // within one, pictures hold long runs of a colour: the last answer is kept.
    std::vector<float> cuts = {0, 1};
    for (const ColourSwap& s : swaps) cuts.insert(cuts.end(), {s.left, s.right});
    std::sort(cuts.begin(), cuts.end());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        float fy = (y + 0.5f) / height;
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            // The first pixel whose centre is at or past the cut, matching apply()'s inclusive
            // left edge: at width 10 a cut of 0.25 gives pixel 2, centre 0.25. Repeated cuts give
            // empty columns, and cuts outside 0..1 are clamped to the picture.
            int x0 = std::max(0, static_cast<int>(std::ceil(cuts[c] * width - 0.5f)));
            int x1 = std::min(width, static_cast<int>(std::ceil(cuts[c + 1] * width - 0.5f)));
            if (x1 <= x0) continue;
            float fx = (x0 + 0.5f) / width;
            // Starts afresh for each row and column, since another set of swaps may apply there.
            Color3B lastIn{0, 0, 0}, lastOut = apply(lastIn, fx, fy);
            uint8_t* p = row + x0 * 4;
            for (int x = x0; x < x1; ++x, p += 4) {
                if (p[3] == 0) continue;
                Color3B in{p[0], p[1], p[2]};
                if (!(in == lastIn)) lastIn = in, lastOut = apply(in, fx, fy);
                p[0] = lastOut.r, p[1] = lastOut.g, p[2] = lastOut.b;
            }
        }
    }
}

}  // namespace pe

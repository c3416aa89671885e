// Saved frames as pixels, for tests that look at what the player sees.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/Headless.h"

namespace game_test {

// RGBA pixels of a frame, rows from the top; empty when it cannot be read.
struct Frame {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

inline Frame readFrame(const std::filesystem::path& png) {
    Frame f;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return f;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return f;
    f.w = s->w;
    f.h = s->h;
    f.pixels.resize(static_cast<size_t>(f.w) * f.h);
    for (int y = 0; y < f.h; ++y)
        std::memcpy(&f.pixels[static_cast<size_t>(y) * f.w], static_cast<uint8_t*>(s->pixels) + y * s->pitch, f.w * 4);
    SDL_FreeSurface(s);
    return f;
}

// The frame now on screen, saved as dir/name.png; empty without a GL renderer.
inline Frame shootFrame(pe::HeadlessSession& session, const std::filesystem::path& dir, const std::string& name) {
    std::filesystem::path png = dir / (name + ".png");
    if (!session.shot(png)) return {};
    return readFrame(png);
}

// The largest difference of the colour channels of two pixels.
inline int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return d;
}

// Where a photo lies in a screen shot when it is a band of the screen's full
// width: the row offset at which most sampled pixels (three columns about
// the middle, every sixth row) agree, and the share of them that agree there.
inline std::pair<int, double> bandOffset(const Frame& screen, const Frame& photo) {
    int best = 0;
    double bestShare = -1;
    const int xs[] = {screen.w / 2 - screen.w / 8, screen.w / 2, screen.w / 2 + screen.w / 8};
    for (int offset = 0; offset + photo.h <= screen.h; ++offset) {
        int same = 0, all = 0;
        for (int y = 0; y < photo.h; y += 6)
            for (int x : xs) {
                ++all;
                same += channelDistance(photo.at(x, y), screen.at(x, y + offset)) <= 16 ? 1 : 0;
            }
        const double share = all ? static_cast<double>(same) / all : 0;
        if (share > bestShare) bestShare = share, best = offset;
    }
    return {best, bestShare};
}

}  // namespace game_test

// Recolouring a picture as it is decoded: the shades of a swap's colour take
// the new colour in the same shade; every other colour, and alpha, stay.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Recolour.h"

namespace {

using pe::Color3B;

const Color3B kPeach{0xf9, 0xd3, 0xb4};
const Color3B kSand{0xf2, 0xc2, 0x9c};
const Color3B kCocoa{0x74, 0x46, 0x2a};
const Color3B kEbony{0x4c, 0x30, 0x2a};

Color3B shade(Color3B c, float k) {
    auto ch = [k](uint8_t v) { return static_cast<uint8_t>(v * k + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

int distance(Color3B a, Color3B b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(RecolourTest, ShadesOfASwapTakeTheNewColourInTheSameShade) {
    // Two close skin colours side by side (one picture of two children): each
    // follows its own swap, in every shade the pictures draw.
    pe::Recolour r{{{kPeach, kCocoa}, {kSand, kEbony}}};
    struct Case {
        Color3B in;
        Color3B out;
    };
    const Case cases[] = {
        {kPeach, kCocoa},
        {shade(kPeach, 0.8f), shade(kCocoa, 0.8f)},
        {shade(kPeach, 0.62f), shade(kCocoa, 0.62f)},
        {kSand, kEbony},
        {shade(kSand, 0.85f), shade(kEbony, 0.85f)},
    };
    for (const Case& c : cases) EXPECT_LE(distance(r.apply(c.in), c.out), 3) << int(c.in.r) << "," << int(c.in.g);
}

TEST(RecolourTest, OtherColoursStay) {
    pe::Recolour r{{{kPeach, kCocoa, 0.6f}}};
    const Color3B kept[] = {
        {0xff, 0x9f, 0xb0},   // a pink cheek on the skin
        {0xff, 0xff, 0xff},   // foam
        {0x5a, 0x3a, 0x3a},   // the outline ink
        shade(kPeach, 0.5f),  // darker than the swap reaches
        {0xa7, 0xd9, 0x7c},   // a green mask
    };
    for (Color3B c : kept) EXPECT_EQ(r.apply(c), c) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(pe::Recolour{}.apply(kPeach), kPeach);
}

TEST(RecolourTest, PixelsKeepTheirAlphaAndTransparentOnesAreLeft) {
    pe::Recolour r{{{kPeach, kCocoa}}};
    std::vector<uint8_t> px = {kPeach.r, kPeach.g, kPeach.b, 128,  // half covered
                               kPeach.r, kPeach.g, kPeach.b, 0,    // transparent
                               255,      255,      255,      255,
                               kPeach.r, kPeach.g, kPeach.b, 255};
    // Two rows of two pixels, a row's pitch wider than its pixels.
    std::vector<uint8_t> rows(2 * 12, 7);
    std::copy(px.begin(), px.begin() + 8, rows.begin());
    std::copy(px.begin() + 8, px.end(), rows.begin() + 12);
    r.applyTo(rows.data(), 2, 2, 12);
    EXPECT_EQ((std::vector<uint8_t>(rows.begin(), rows.begin() + 8)),
              (std::vector<uint8_t>{kCocoa.r, kCocoa.g, kCocoa.b, 128, kPeach.r, kPeach.g, kPeach.b, 0}));
    EXPECT_EQ(rows[8], 7);  // the padding is not touched
    EXPECT_EQ((std::vector<uint8_t>(rows.begin() + 12, rows.begin() + 20)),
              (std::vector<uint8_t>{255, 255, 255, 255, kCocoa.r, kCocoa.g, kCocoa.b, 255}));
}

}  // namespace

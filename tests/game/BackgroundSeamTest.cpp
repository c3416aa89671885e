// The scenes' backgrounds on tall screens. A background is centred on the
// screen, so a screen taller than 3:4 shows the picture above and below the
// 1024-point design height. There the picture must still cover the tallest
// screen and must not break into a seam: a hard colour step along a whole
// row, as a banded gradient or a band of wall drawn shorter than the picture
// leaves. Art with a horizontal edge (a shelf, a cloud, a garland) steps only
// over part of the width, so the measure asks for a step across the width:
// a row pair is a seam when in nearly every eighth of the width at least a
// quarter of the columns step by more than a few colour levels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kDesignWidth = 768, kDesignHeight = 1024;
// The tallest screen the pictures are drawn for: 21:9 at the design width.
constexpr int kTallestHeight = kDesignWidth * 21 / 9;

constexpr int kStepLevels = 6;           // a colour step above this is hard
constexpr int kSegments = 8;             // the width in eighths
constexpr double kStepShare = 0.25;      // of a segment's columns
constexpr int kSteppingSegments = 7;     // a seam may hide behind art in one eighth

const char* const kBackgrounds[] = {
    "play_screen.png",  "level_screen.png", "backspa_ps_girl_.png", "backspa_ps-boy.png",
    "girl_facespa.png", "boy_facespa.png",  "legspa_ps.png",        "boy_saloon.png",
    "girl_dressup.png", "mackup_ps.png",    "boy dressup.png",
};

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

Surface loadRgba(const std::filesystem::path& file) {
    Surface loaded(IMG_Load(file.string().c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const uint8_t* pixel(const SDL_Surface& s, int x, int y) {
    return static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4;
}

bool steps(const uint8_t* a, const uint8_t* b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > kStepLevels) return true;
    return false;
}

// How many eighths of the width step hard between row y and row y + 1.
int steppingSegments(const SDL_Surface& s, int y) {
    const int width = s.w / kSegments;
    int stepping = 0;
    for (int k = 0; k < kSegments; ++k) {
        int columns = 0;
        for (int x = k * width; x < (k + 1) * width; ++x) columns += steps(pixel(s, x, y), pixel(s, x, y + 1)) ? 1 : 0;
        stepping += columns >= kStepShare * width ? 1 : 0;
    }
    return stepping;
}

// The first seam in the rows above the design height (image rows 0 down to
// the design area's first row), if any.
std::optional<int> firstSeamAboveDesign(const SDL_Surface& s) {
    const int designTop = (s.h - kDesignHeight) / 2;
    for (int y = 0; y < designTop; ++y)
        if (steppingSegments(s, y) >= kSteppingSegments) return y;
    return std::nullopt;
}

// A picture in the tests' fixtures: the width of a background, a gradient
// sky, and whatever the case paints into it.
Surface sky(int height) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, kDesignWidth, height, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < kDesignWidth; ++x) {
            auto* p = const_cast<uint8_t*>(pixel(*s, x, y));
            p[0] = static_cast<uint8_t>(90 + 120 * y / height);
            p[1] = 200;
            p[2] = 255;
            p[3] = 255;
        }
    return s;
}

void fillRows(SDL_Surface& s, int x0, int x1, int y0, int y1, SDL_Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto* p = const_cast<uint8_t*>(pixel(s, x, y));
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
}

TEST(BackgroundSeamMeasure, FindsABandedSkyButNotArtWithHorizontalEdges) {
    Surface smooth = sky(kTallestHeight);
    EXPECT_EQ(firstSeamAboveDesign(*smooth), std::nullopt) << "a smooth gradient";

    // Two shelves at the sides and a cloud in the middle, all edged sharply
    // along one row, are art: the middle of the width does not step.
    Surface shelves = sky(kTallestHeight);
    fillRows(*shelves, 0, 230, 120, 136, {217, 160, 102, 255});
    fillRows(*shelves, 538, 768, 120, 136, {217, 160, 102, 255});
    fillRows(*shelves, 330, 420, 150, 190, {255, 255, 255, 255});
    EXPECT_EQ(firstSeamAboveDesign(*shelves), std::nullopt) << "shelves and a cloud";

    // A gradient quantised into bands steps across the whole width, even
    // where a cloud covers one eighth of it.
    Surface banded = sky(kTallestHeight);
    fillRows(*banded, 0, kDesignWidth, 0, 200, {150, 210, 255, 255});
    fillRows(*banded, 100, 190, 180, 230, {255, 255, 255, 255});
    EXPECT_EQ(firstSeamAboveDesign(*banded), 199) << "a band's lower edge";

    // A seam inside the design area is not the tall screens' concern.
    Surface inside = sky(kTallestHeight);
    const int designTop = (kTallestHeight - kDesignHeight) / 2;
    fillRows(*inside, 0, kDesignWidth, designTop + 10, designTop + 60, {150, 210, 255, 255});
    EXPECT_EQ(firstSeamAboveDesign(*inside), std::nullopt) << "a band inside the design area";
}

class BackgroundOnTallScreens : public testing::TestWithParam<const char*> {};

TEST_P(BackgroundOnTallScreens, CoversTheTallestScreenWithoutASeamAboveTheDesignHeight) {
    const std::filesystem::path file = std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets" / GetParam();
    Surface s = loadRgba(file);
    ASSERT_TRUE(s) << file << ": " << IMG_GetError();
    EXPECT_EQ(s->w, kDesignWidth);
    EXPECT_GE(s->h, kTallestHeight) << "a taller screen shows bars above and below the picture";
    std::optional<int> seam = firstSeamAboveDesign(*s);
    EXPECT_EQ(seam, std::nullopt) << "a colour step across rows " << seam.value_or(-1) << " and "
                                  << seam.value_or(-1) + 1 << " (" << steppingSegments(*s, seam.value_or(0))
                                  << " of " << kSegments << " eighths of the width step)";
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, BackgroundOnTallScreens, testing::ValuesIn(kBackgrounds),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace

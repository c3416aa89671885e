// The visited-point tables against what each spa scene needs of them: their
// row count, the rows fixed at their indices, the extent of the treated area,
// distinct rows, the spacing of neighbouring points where the scene sets one,
// and that every point lies over the body picture where the scene puts it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "spa/VisitedTables.h"

namespace {

struct Extent {
    float minX, maxX, minY, maxY;
};

struct Spacing {
    float nearestMin, nearestMax;  // every point's nearest neighbour lies in this range
    float typical;                 // and the median nearest distance is about this
};

// A picture the points must lie on, placed as the scene places it (design
// frame, H = 1024); a point passes when it is opaque in any of the pictures.
struct Picture {
    const char* file;
    float centreX, centreY;
};

struct TableCase {
    const char* name;
    std::span<const VisitedPoint> (*table)();
    size_t rows;
    Extent extent;
    std::map<size_t, std::pair<float, float>> fixedRows;
    std::optional<Spacing> spacing;
    std::vector<Picture> body;
};

std::ostream& operator<<(std::ostream& os, const TableCase& c) { return os << c.name; }

const TableCase kCases[] = {
    {"GirlBack", girlBackVisitedPoints, 541, {164, 525, 274, 659},
     {{0, {164, 577}}, {1, {176, 589}}, {2, {187, 603}}, {3, {197, 612}}, {100, {287, 616}},
      {200, {434, 543}}, {300, {364, 520}}, {400, {262, 375}}, {500, {344, 294}}, {540, {519, 547}}},
     Spacing{6, 18, 12},
     {{"body.png", 384, 530}}},
    {"BoyBack", boyBackVisitedPoints, 601, {203, 583, 276, 673},
     {{0, {319, 662}}, {1, {334, 666}}, {2, {348, 668}}, {100, {543, 615}}, {200, {340, 542}},
      {300, {538, 324}}, {400, {281, 369}}, {500, {515, 427}}, {600, {452, 341}}},
     Spacing{5, 18, 13},
     {{"backspa_boy_body.png", 384, 530}}},
    {"GirlFace", girlFaceVisitedPoints, 199, {239, 469, 437, 728},
     {{0, {261, 701}}, {1, {275, 708}}, {2, {289, 714}}, {3, {300, 720}}, {4, {314, 721}},
      {15, {257, 686}}, {79, {469, 578}}, {100, {266, 501}}, {198, {430, 495}}},
     std::nullopt,
     {{"girl_body.png", 384, 512}}},
    {"BoyFace", boyFaceVisitedPoints, 338, {246, 528, 443, 816},
     {{0, {363, 792}}, {1, {362, 795}}, {2, {267, 805}}, {3, {279, 816}}, {4, {295, 816}},
      {100, {388, 756}}, {200, {461, 578}}, {300, {318, 514}}, {337, {466, 503}}},
     std::nullopt,
     // The face picture has eye holes over the eye backing.
     {{"voy.png", 399, 512}, {"eye_back.png", 386.5f, 682}}},
    {"GirlHand", girlHandVisitedPoints, 620, {190, 589, 346, 922},
     {{0, {190, 616}}, {1, {202, 619}}, {2, {211, 633}}, {3, {200, 652}}, {4, {222, 637}},
      {100, {399, 365}}, {300, {513, 458}}, {619, {465, 718}}},
     std::nullopt,
     {{"-handspa_hand.png", 384, 512}}},
    {"GirlLeg", girlLegVisitedPoints, 393, {105, 536, 280, 731},
     {{0, {129, 714}}, {1, {145, 715}}, {2, {162, 714}}, {3, {177, 714}}, {4, {136, 723}},
      {100, {175, 578}}, {200, {153, 383}}, {300, {459, 450}}, {392, {302, 565}}},
     std::nullopt,
     {{"Leg_spa_leg.png", 270, 562}}},
};

float distance(VisitedPoint a, VisitedPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::vector<float> nearestDistances(std::span<const VisitedPoint> pts) {
    std::vector<float> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        float best = INFINITY;
        for (size_t j = 0; j < pts.size(); ++j)
            if (j != i) best = std::min(best, distance(pts[i], pts[j]));
        out.push_back(best);
    }
    return out;
}

class VisitedTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(VisitedTable, HasTheShapeItsSceneNeeds) {
    const TableCase& c = GetParam();
    std::span<const VisitedPoint> pts = c.table();
    ASSERT_EQ(pts.size(), c.rows);

    for (const auto& [index, xy] : c.fixedRows) {
        EXPECT_EQ(pts[index].x, xy.first) << "row " << index;
        EXPECT_EQ(pts[index].y, xy.second) << "row " << index;
    }

    // The points span exactly the treated area's extent.
    auto [minX, maxX] = std::minmax_element(pts.begin(), pts.end(),
                                            [](auto a, auto b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(pts.begin(), pts.end(),
                                            [](auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ(minX->x, c.extent.minX);
    EXPECT_EQ(maxX->x, c.extent.maxX);
    EXPECT_EQ(minY->y, c.extent.minY);
    EXPECT_EQ(maxY->y, c.extent.maxY);

    std::set<std::pair<float, float>> distinct;
    for (auto p : pts) distinct.insert({p.x, p.y});
    EXPECT_EQ(distinct.size(), pts.size()) << "two rows are equal";

    if (c.spacing) {
        std::vector<float> nearest = nearestDistances(pts);
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_GE(nearest[i], c.spacing->nearestMin) << "row " << i;
            EXPECT_LE(nearest[i], c.spacing->nearestMax) << "row " << i;
        }
        std::nth_element(nearest.begin(), nearest.begin() + nearest.size() / 2, nearest.end());
        EXPECT_NEAR(nearest[nearest.size() / 2], c.spacing->typical, 2.0f);
    }
}

// Alpha of a picture at a design point, or -1 off the picture.
class PictureAlpha {
public:
    explicit PictureAlpha(const Picture& p) : picture_(p) {
        std::filesystem::path file = std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets" / p.file;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return;
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    bool loaded() const { return surface_ != nullptr; }

    int at(float x, float y) const {
        // Image rows run top down; the design frame's y runs bottom up.
        int px = static_cast<int>(std::floor(x - (picture_.centreX - surface_->w / 2.0f)));
        int py = static_cast<int>(std::floor((picture_.centreY + surface_->h / 2.0f) - y));
        if (px < 0 || py < 0 || px >= surface_->w || py >= surface_->h) return -1;
        auto* row = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch;
        return row[px * 4 + 3];
    }

private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    Picture picture_;
    std::unique_ptr<SDL_Surface, FreeSurface> surface_;
};

TEST_P(VisitedTable, LiesOverTheBodyPicture) {
    const TableCase& c = GetParam();
    std::vector<PictureAlpha> pictures;
    for (const Picture& p : c.body) {
        pictures.emplace_back(p);
        ASSERT_TRUE(pictures.back().loaded()) << p.file << ": " << IMG_GetError();
    }
    std::span<const VisitedPoint> pts = c.table();
    for (size_t i = 0; i < pts.size(); ++i) {
        bool opaque = std::any_of(pictures.begin(), pictures.end(),
                                  [&](const PictureAlpha& a) { return a.at(pts[i].x, pts[i].y) >= 128; });
        EXPECT_TRUE(opaque) << "row " << i << " (" << pts[i].x << ", " << pts[i].y << ") is off the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(SpaScenes, VisitedTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

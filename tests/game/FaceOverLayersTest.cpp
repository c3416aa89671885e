// A face stays a face under what covers it: over the soap foam, the mask and
// the steam the eyes and the mouth still show their ink, whatever the face
// is doing then (at rest, shut tight under the shower, surprised, calm,
// smiling in the steam).
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FaceSpaPlay.h"
#include "PlayedOnScreen.h"
#include "RunningSprites.h"
#include "overlays/FaceArt.h"
#include "support/ScreenFrame.h"

namespace game_test {
namespace {

// The ink of eyes and mouths is dark; foam, masks and steam are light.
bool isInk(uint32_t rgba) {
    int r = rgba & 255, g = (rgba >> 8) & 255, b = (rgba >> 16) & 255;
    return std::max({r, g, b}) < 130;
}

class FaceOverLayers : public PlayedOnScreen<FaceSpaPlay, FaceSpaCase> {
protected:
    // Ink pixels in a box (points) round a point of the body picture; on the
    // driver's 768 x 1024 screen a point is a pixel.
    int inkAround(const Frame& f, pe::Vec2 onBody, int w, int h) {
        pe::Sprite* body = runningSprite(images().body.image);
        if (!body) return 0;
        pe::Vec2 c = body->convertToWorldSpace(onBody);
        int ink = 0;
        for (int y = int(c.y) - h / 2; y < int(c.y) + h / 2; ++y)
            for (int x = int(c.x) - w / 2; x < int(c.x) + w / 2; ++x)
                if (x >= 0 && x < f.w && y >= 0 && y < f.h) ink += isInk(f.at(x, f.h - 1 - y));
        return ink;
    }
    void expectFace(const std::string& moment) {
        Frame f = shoot(moment);
        if (f.pixels.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
        const FaceArt* art = findFaceArt(params().scene.face);
        ASSERT_NE(art, nullptr);
        EXPECT_GE(inkAround(f, art->eyes, 200, 60), 100) << case_->name << ", " << moment << ": the eyes";
        EXPECT_GE(inkAround(f, art->mouth, 80, 40), 40) << case_->name << ", " << moment << ": the mouth";
    }
    // A point over the layer below and right of the face, where the tool in
    // the hand leaves the eyes and the mouth in sight.
    pe::Vec2 besideTheFace(const char* layer) {
        pe::Rect b = box(node(layer));
        return {b.getMidX() + b.size.width * 0.4f, b.getMidY() - b.size.height * 0.44f};
    }
};

TEST_P(FaceOverLayers, TheEyesAndTheMouthShowOverFoamMaskAndSteam) {
    playUntil(2);
    expectFace("foam at rest");
    game().down(centreOf(images().showerButton.image));
    game().move(besideTheFace(images().soapLayer.image));
    game().frames(3);
    expectFace("foam under the shower");
    game().wait(0.45);
    expectFace("foam, surprised by the water");
    game().up(besideTheFace(images().soapLayer.image));
    game().wait(1.3);

    playUntil(7);
    expectFace("the mask on");
    playUntil(9);
    game().down(centreOf(images().steamerButton.image));
    game().move(besideTheFace(images().maskLayer.image));
    game().wait(0.5);
    expectFace("in the steam");
    game().up(besideTheFace(images().maskLayer.image));
}

INSTANTIATE_TEST_SUITE_P(Spa, FaceOverLayers, ::testing::Values(&kGirlFace, &kBoyFace),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace game_test

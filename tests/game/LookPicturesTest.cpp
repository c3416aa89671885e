// Every look drawn in every scene that shows a child: the child's skin takes
// the chosen tone in every picture of it, and the pack's own tone stays on
// fewer than 1 in 100 of the body's skin pixels (none but a few at the
// title's edges, where its two children and their blinking faces meet). With LOOK_SHEET_DIR set, the bodies are also saved
// there as PNG files for a contact sheet.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Snapshot.h"
#include "overlays/Look.h"
#include "overlays/LookArt.h"
#include "support/GameSession.h"

namespace game_test {
namespace {

struct Shown {
    int scene;
    const char* body;  // the picture of the child's body in it
    Child child;
};
const Shown kShown[] = {
    {1, "girl-&-boy.png", Child::Girl},   {1, "girl-&-boy.png", Child::Boy},
    {4, "body.png", Child::Girl},         {3, "girl_body.png", Child::Girl},
    {5, "-handspa_hand.png", Child::Girl}, {6, "Leg_spa_leg.png", Child::Girl},
    {7, "mackup_psgirl.png", Child::Girl}, {8, "GirlDress.png", Child::Girl},
    {9, "backspa_boy_body.png", Child::Boy}, {10, "BOY.png", Child::Boy},
    {11, "voy.png", Child::Boy},          {12, "boy_BODY.png", Child::Boy},
};

pe::Sprite* spriteShowing(pe::Node* n, const std::string& image) {
    if (auto* s = dynamic_cast<pe::Sprite*>(n); s && s->getImageName() == image) return s;
    for (pe::Node* c : n->getChildren())
        if (pe::Sprite* s = spriteShowing(c, image)) return s;
    return nullptr;
}

// The columns of a drawn body where its child stands (all of them but in a
// picture of both children).
struct Columns {
    int x0, x1;
};

bool nearTone(const uint8_t* px, pe::Color3B tone) {
    float tr = tone.r, tg = tone.g, tb = tone.b, len2 = tr * tr + tg * tg + tb * tb;
    float r = px[0], g = px[1], b = px[2];
    float k = (r * tr + g * tg + b * tb) / len2;
    if (k < 0.75f || k > 1.05f) return false;
    float dr = r - k * tr, dg = g - k * tg, db = b - k * tb;
    return dr * dr + dg * dg + db * db < 25;
}

// Pixels in full light of `tone` (its shades from 75 % to 105 %) whose right
// and lower neighbours are too: skin, not a blend at an outline that happens
// to come near it.
int pixelsOfTone(const pe::PixelImage& img, pe::Color3B tone, Columns cols) {
    int n = 0;
    for (int y = 0; y + 1 < img.height; ++y)
        for (int x = std::max(0, cols.x0); x + 1 < std::min(img.width, cols.x1); ++x)
            if (nearTone(img.at(x, y), tone) && nearTone(img.at(x + 1, y), tone) && nearTone(img.at(x, y + 1), tone))
                ++n;
    return n;
}

class LookPicturesTest : public GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        Looks::instance().reset();
    }
    pe::Sprite* body(const Shown& s) {
        pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
        pe::Sprite* b = scene ? spriteShowing(scene, s.body) : nullptr;
        if (!b) ADD_FAILURE() << s.body << " is not in scene " << s.scene;
        return b;
    }
    pe::PixelImage drawBody(const Shown& s) {
        game().frames(1);
        pe::Sprite* b = body(s);
        return b ? pe::drawNodeWithout(b, pe::Director::getInstance()->getWinSize(), {}) : pe::PixelImage{};
    }
    // The screen is 768 points and pixels wide.
    Columns columnsOf(const Shown& s) {
        pe::Sprite* b = body(s);
        if (!b) return {0, 0};
        pe::Rect box = b->getBoundingBox();
        const LookArt& art = lookArt(s.child);
        for (const LookPicture& p : art.pictures)
            if (p.name == s.body) {
                // Where the two children meet, a hand of one may reach the other's side.
                int shared = 8;
                return {static_cast<int>(box.origin.x + p.left * box.size.width) + (p.left > 0 ? shared : 0),
                        static_cast<int>(box.origin.x + p.right * box.size.width) - (p.right < 1 ? shared : 0)};
            }
        ADD_FAILURE() << s.body << " is no picture of the " << childName(s.child);
        return {0, 0};
    }
};

TEST_F(LookPicturesTest, EverySkinToneCoversTheBodyInEveryScene) {
    pe::HeadlessOptions options;
    options.render = true;
    options.screen = pe::Size{768, 1024};
    startGame(options);
    const char* sheetDir = std::getenv("LOOK_SHEET_DIR");
    for (const Shown& s : kShown) {
        SCOPED_TRACE(std::string(s.body) + " in scene " + std::to_string(s.scene));
        enterScene(s.scene);
        Looks::instance().reset();
        const pe::Color3B pack = lookArt(s.child).skin;
        pe::PixelImage packImage = drawBody(s);
        const int packPixels = pixelsOfTone(packImage, pack, columnsOf(s));
        ASSERT_GT(packPixels, 500);
        for (int skin = 0; skin < static_cast<int>(kSkinTones.size()); ++skin)
            for (int hair = 0; hair < static_cast<int>(kHairStyles.size()); ++hair) {
                Look look{skin, hair, (skin + hair) % static_cast<int>(kHairColours.size()), true, true};
                Looks::instance().choose(s.child, look, "pick");
                pe::PixelImage img = drawBody(s);
                const pe::Color3B tone = kSkinTones[skin].colour;
                if (sheetDir && hair == 0) {
                    std::string error;
                    pe::writePng(std::filesystem::path(sheetDir) / (std::to_string(s.scene) + "-" +
                                     std::string(childName(s.child)) + "-skin" + std::to_string(skin) + ".png"),
                                 img, error);
                }
                EXPECT_GT(pixelsOfTone(img, tone, columnsOf(s)), packPixels * 9 / 10) << encodeLook(look);
                if (!(tone == pack)) EXPECT_LT(pixelsOfTone(img, pack, columnsOf(s)), packPixels / 100 + 1) << encodeLook(look);
            }
    }
}

}  // namespace
}  // namespace game_test

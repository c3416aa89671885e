// Every look drawn in every scene that shows a child: the child's skin takes
// the chosen tone in every picture of it, and the pack's own tone stays on
// fewer than 1 in 100 of the body's skin pixels (none but a few at the
// title's edges, where its two children and their blinking faces meet). With LOOK_SHEET_DIR set, the bodies are also saved
// there as PNG files for a contact sheet. Glasses and hearing aids show on
// every face, over its eyes and at its ears, blinking or not.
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
#include "overlays/FaceArt.h"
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

// The frames of the glasses and the aids' shells, as the pack draws them.
constexpr pe::Color3B kGlassesFrame{0x7b, 0x3f, 0xa0};
constexpr pe::Color3B kAidShell{0x2f, 0x9f, 0xd8};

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
        const pe::Color3B pack = lookArt(s.child).skin;
        for (int hair = 0; hair < static_cast<int>(kHairStyles.size()); ++hair) {
            SCOPED_TRACE(kHairStyles[hair]);
            // The pack's tone in this hair style, wearing what every look below wears over the skin.
            Looks::instance().reset();
            Look packLook = defaultLook(s.child);
            packLook.hair = hair;
            packLook.glasses = packLook.hearingAids = true;
            Looks::instance().choose(s.child, packLook, "pick");
            const int packPixels = pixelsOfTone(drawBody(s), pack, columnsOf(s));
            ASSERT_GT(packPixels, 500);
            for (int skin = 0; skin < static_cast<int>(kSkinTones.size()); ++skin) {
                Look look{skin, hair, (skin + hair) % static_cast<int>(kHairColours.size()), true, true};
                Looks::instance().choose(s.child, look, "pick");
                pe::PixelImage img = drawBody(s);
                const pe::Color3B tone = kSkinTones[skin].colour;
                if (sheetDir) {
                    std::string error;
                    pe::writePng(std::filesystem::path(sheetDir) /
                                     (std::to_string(s.scene) + "-" + std::string(childName(s.child)) + "-skin" +
                                      std::to_string(skin) + "-" + std::string(kHairStyles[hair]) + ".png"),
                                 img, error);
                }
                EXPECT_GT(pixelsOfTone(img, tone, columnsOf(s)), packPixels * 9 / 10) << encodeLook(look);
                if (!(tone == pack)) EXPECT_LT(pixelsOfTone(img, pack, columnsOf(s)), packPixels / 100 + 1) << encodeLook(look);
            }
        }
    }
}

// Where the pixels of one colour are that one drawing has and another has not.
struct Added {
    int count = 0, left = 0, right = 0;  // all of them; left and right of the eyes
    pe::Vec2 middle{0, 0};               // their mean, points from the screen's lower left
};

Added addedOf(const pe::PixelImage& on, const pe::PixelImage& off, pe::Color3B colour, float eyesX) {
    auto near = [colour](const uint8_t* px) {
        int dr = px[0] - colour.r, dg = px[1] - colour.g, db = px[2] - colour.b;
        return px[3] > 200 && dr * dr + dg * dg + db * db < 400;
    };
    Added a;
    for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x)
            if (near(on.at(x, y)) && !near(off.at(x, y))) {
                ++a.count;
                (x < eyesX ? a.left : a.right)++;
                a.middle = a.middle + pe::Vec2{float(x), float(on.height - 1 - y)};
            }
    if (a.count) a.middle = {a.middle.x / a.count, a.middle.y / a.count};
    return a;
}

TEST_F(LookPicturesTest, GlassesAndHearingAidsSitOnEveryFaceBlinkingOrNot) {
    struct FaceShown {
        Shown shown;
        const char* face;
    };
    const FaceShown cases[] = {
        {{1, "girl-&-boy.png", Child::Girl}, "title_girl_dress"}, {{1, "girl-&-boy.png", Child::Boy}, "title_boy_dress"},
        {{3, "girl_body.png", Child::Girl}, "girl_facespa"},      {{7, "mackup_psgirl.png", Child::Girl}, "makeup_girl"},
        {{8, "GirlDress.png", Child::Girl}, "girl_dress"},        {{10, "BOY.png", Child::Boy}, "salon_boy"},
        {{11, "voy.png", Child::Boy}, "boy_facespa"},             {{12, "boy_BODY.png", Child::Boy}, "boy_dress"},
    };
    pe::HeadlessOptions options;
    options.render = true;
    options.screen = pe::Size{768, 1024};
    startGame(options);
    for (const FaceShown& c : cases) {
        SCOPED_TRACE(c.face);
        enterScene(c.shown.scene);
        const FaceArt* art = findFaceArt(c.face);
        ASSERT_NE(art, nullptr);
        Looks::instance().reset();
        Look look = defaultLook(c.shown.child);
        look.skin = 6;
        Looks::instance().choose(c.shown.child, look, "pick");
        pe::PixelImage bare = drawBody(c.shown);
        look.glasses = look.hearingAids = true;
        Looks::instance().choose(c.shown.child, look, "pick");
        pe::Sprite* b = body(c.shown);
        ASSERT_NE(b, nullptr);
        const pe::Vec2 eyes = b->convertToWorldSpace(art->eyes);
        const float eyeGap = (b->convertToWorldSpace(art->eyes + pe::Vec2{100, 0}).x - eyes.x) / 100;  // screen/picture
        // Idle blinks come within a few seconds; the glasses stay over the shut eyes.
        const bool oneFace = state().contains("face");
        for (bool blink : {false, true}) {
            SCOPED_TRACE(blink ? "blinking" : "eyes open");
            for (int i = 0; blink && oneFace && i < 600 && state()["face"] != "blink"; ++i) game().frames(1);
            if (blink && oneFace) ASSERT_EQ(state()["face"], "blink");
            pe::PixelImage worn = drawBody(c.shown);
            Added glasses = addedOf(worn, bare, kGlassesFrame, eyes.x);
            Added aids = addedOf(worn, bare, kAidShell, eyes.x);
            // A frame round each eye, centred on the eye line; an aid at each ear, the ears a little lower.
            EXPECT_GT(glasses.count, 40);
            EXPECT_GT(std::min(glasses.left, glasses.right), glasses.count / 3);
            EXPECT_NEAR(glasses.middle.x, eyes.x, 6 * eyeGap + 2);
            EXPECT_NEAR(glasses.middle.y, eyes.y, 12 * eyeGap + 2);
            EXPECT_GT(aids.count, 20);
            EXPECT_GT(std::min(aids.left, aids.right), aids.count / 3);
            EXPECT_NEAR(aids.middle.x, eyes.x, 6 * eyeGap + 2);
            EXPECT_LT(aids.middle.y, eyes.y + 2);
        }
    }
}

// Pixels of the child's own hair colour: the hair the picture shows.
std::vector<bool> hairOf(const pe::PixelImage& img, pe::Color3B hair, Columns cols) {
    std::vector<bool> mask(static_cast<size_t>(img.width) * img.height, false);
    for (int y = 0; y < img.height; ++y)
        for (int x = std::max(0, cols.x0); x < std::min(img.width, cols.x1); ++x) {
            const uint8_t* px = img.at(x, y);
            int dr = px[0] - hair.r, dg = px[1] - hair.g, db = px[2] - hair.b;
            mask[static_cast<size_t>(y) * img.width + x] = px[3] > 200 && dr * dr + dg * dg + db * db < 300;
        }
    return mask;
}

size_t countOf(const std::vector<bool>& m) { return static_cast<size_t>(std::count(m.begin(), m.end(), true)); }

size_t differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Where a child's own hair shows (the make-up girl, the face spa's boy, the
// title's pair), each hair style draws hair of its own shape: its hair
// pixels differ from every other style's, the pack's included, by a good
// part of the pack's hair.
TEST_F(LookPicturesTest, EveryHairStyleDrawsItsOwnHairWhereTheChildsHairShows) {
    const Shown cases[] = {
        {1, "girl-&-boy.png", Child::Girl}, {1, "girl-&-boy.png", Child::Boy},
        {7, "mackup_psgirl.png", Child::Girl}, {11, "voy.png", Child::Boy},
    };
    pe::HeadlessOptions options;
    options.render = true;
    options.screen = pe::Size{768, 1024};
    startGame(options);
    for (const Shown& s : cases) {
        SCOPED_TRACE(std::string(s.body) + " of the " + std::string(childName(s.child)));
        enterScene(s.scene);
        Looks::instance().reset();
        std::vector<std::vector<bool>> hair;
        for (int style = 0; style < static_cast<int>(kHairStyles.size()); ++style) {
            Look look = defaultLook(s.child);
            look.hair = style;
            Looks::instance().choose(s.child, look, "pick");
            hair.push_back(hairOf(drawBody(s), lookArt(s.child).hair, columnsOf(s)));
        }
        const size_t packHair = countOf(hair[*hairStyleIndex(kHairStyles[defaultLook(s.child).hair])]);
        ASSERT_GT(packHair, 200u);
        for (size_t a = 0; a < hair.size(); ++a)
            for (size_t b = a + 1; b < hair.size(); ++b)
                EXPECT_GT(differing(hair[a], hair[b]), packHair / 20) << kHairStyles[a] << " and " << kHairStyles[b];
    }
}

}  // namespace
}  // namespace game_test

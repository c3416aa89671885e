// What differs between the hand spa and the leg spa, one test per point and
// both scenes as its cases; then the leg's hair, which the hand has not.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LimbSpaPlay.h"
#include "PlayedOnScreen.h"
#include "app/ActivityChain.h"
#include "engine/io/Assets.h"
#include "support/ScreenFrame.h"

namespace game_test {
namespace {

class LimbSpaDifferences : public LimbSpaPlay, public ::testing::WithParamInterface<const LimbCase*> {
protected:
    void SetUp() override { enter(*GetParam()); }
    const LimbCase& c() const { return *GetParam(); }
    int zOf(const std::string& image) { return node(image)["z"].get<int>(); }
};

// Layers placed by the scene's own rule: on a taller window (768 x 1366)
// the x positions stay, the heights follow the middle.
TEST_P(LimbSpaDifferences, LayersLieWhereTheSceneTableSays) {
    pe::HeadlessOptions tall;
    tall.screen = {1080, 1920};
    startGame(tall);
    enter(c());
    const float middle = 1366 / 2.0f;
    for (const LayerPlace& l : c().layers) {
        pe::Vec2 p = placeOf(l.image);
        EXPECT_NEAR(p.x, l.x, 0.5) << l.image;
        EXPECT_NEAR(p.y, middle + l.dy, 0.5) << l.image;
    }
}

TEST_P(LimbSpaDifferences, DrawingOrder) {
    EXPECT_EQ(zOf(params().soapLayer.image), c().soapLayerZ);
    EXPECT_EQ(zOf("progreshbar_1.png"), c().progressBarZ);
    EXPECT_EQ(zOf(c().extra), c().extraZ);
}

TEST_P(LimbSpaDifferences, TheSoapPickMovesTheBrushOnlyInTheHand) {
    pe::Vec2 p = centreOf("backspa_spa_soap_move.png");
    game().down(p);
    pe::Vec2 brush = placeOf("whiteBrush.png");
    pe::Vec2 expected = c().soapPickMovesBrush ? p + pe::Vec2{0, 50} : kCentre;
    EXPECT_EQ(brush, expected);
}

TEST_P(LimbSpaDifferences, TheSoapFollowsTheFingerWithTheScenesOffset) {
    game().down(centreOf("backspa_spa_soap_move.png"));
    pe::Vec2 p = placeOf(params().soapLayer.image);
    game().move(p);
    EXPECT_EQ(placeOf("backspa_spa_soap_move.png"), p + c().soapDragOffset);
    EXPECT_GT(visited(), 0) << "the stroke over the soap layer counted nothing";
    EXPECT_EQ(placeOf("whiteBrush.png"), p + pe::Vec2(0, 50)) << "soap coverage is counted 50 above the finger";
}

// In the mask phase the brush button rises above the canvas (at the pick or
// on the first move) and coverage is counted at the scene's offset from the
// finger, while the canvas is erased along the finger's own path.
TEST_P(LimbSpaDifferences, TheMaskBrushRisesAndCountsAtTheScenesOffset) {
    playUntil(4);
    game().down(centreOf("brush_btn.png"));
    EXPECT_EQ(zOf("brush_btn.png"), c().brushZAfterPick);
    EXPECT_TRUE(canvasVisible());
    pe::Vec2 p = placeOf(params().maskLayer.image);
    game().move(p);
    EXPECT_EQ(zOf("brush_btn.png"), c().brushZAfterMove);
    EXPECT_EQ(placeOf("brush_btn.png"), p);
    EXPECT_EQ(placeOf("whiteBrush.png"), p + c().maskBrushOffset);
    EXPECT_GT(visited(), 0);
}

// The second drying offers the steamer: the hand's waits 0.2 s before it
// slides, the leg's slides at once; its slide ends when its bounce starts
// (1.4 s after the drying in the hand, 1.2 s in the leg).
TEST_P(LimbSpaDifferences, TheSteamerSlidesInOnTheScenesTiming) {
    playUntil(6);
    wipeDrops();
    ASSERT_EQ(phase(), 7);
    game().frames(6);  // 0.1 s
    float x = placeOf("stimer_btn.png").x;
    if (c().steamerWaitsBeforeSliding) {
        EXPECT_EQ(x, 2 * 768.0f) << "the steamer left before its wait";
    } else {
        EXPECT_LT(x, 2 * 768.0f) << "the steamer waits";
    }
    game().wait(c().steamerBounceDelay - 0.1 - 0.05);
    Json button = node("stimer_btn.png");
    EXPECT_EQ(button["actions"].get<int>(), 2) << "the slide is over early";
    EXPECT_GT(positionOf(button).x, 384.5f);
    game().wait(0.1);
    button = node("stimer_btn.png");
    EXPECT_EQ(button["actions"].get<int>(), 1) << "the slide goes on";
    EXPECT_NEAR(positionOf(button).x, 384, 0.01);
    EXPECT_GT(positionOf(button).y, 200.5f) << "the bounce has not started";
}

TEST_P(LimbSpaDifferences, TheSteamersToolBurstGoesOffWhereTheSceneSays) {
    playUntil(7);
    steam(100);
    ASSERT_EQ(phase(), 8);
    Json burst = node("toolComplete.plist");
    EXPECT_TRUE(burstActive(burst));
    EXPECT_EQ(positionOf(burst), c().steamerBurst);
}

// Releasing the steamer before the bar is empty: the hand's hides on the
// spot; the leg's goes back to (W/2, 230) and its button bounces there, 30
// points higher than it rested.
TEST_P(LimbSpaDifferences, ReleasingTheSteamer) {
    playUntil(7);
    game().down(centreOf("stimer_btn.png"));
    pe::Vec2 p{500, 600};
    game().move(p);
    game().up(p);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    EXPECT_EQ(node("stimer_move.png")["scale"].get<float>(), 0);
    EXPECT_EQ(node("stimer_btn.png")["scale"].get<float>(), 1);
    game().wait(1.2);  // the leg's button has landed from its first hop at (W/2, 230)
    pe::Vec2 tool = placeOf("stimer_move.png"), button = placeOf("stimer_btn.png");
    if (c().steamerReleaseGoesBack) {
        EXPECT_EQ(tool, pe::Vec2(384, 230));
        EXPECT_NEAR(button.x, 384, 0.01);
        EXPECT_NEAR(button.y, 230, 0.5);
    } else {
        EXPECT_EQ(tool, p);
        EXPECT_NEAR(button.x, 384, 0.01);
        EXPECT_LE(button.y, 210.01f) << "the hand's button hops on at its old rest";
    }
    // Either way the steamer is picked again and goes on draining.
    game().down(placeOf("stimer_btn.png"));
    EXPECT_EQ(activeTool(), spa::LimbSpa::kSteamer);
    game().move(p);
    EXPECT_EQ(node("progreshbar_1.png")["percentage"].get<float>(), 98);
}

TEST_P(LimbSpaDifferences, TheExtraLayerAfterTheMaskRinse) {
    playUntil(5);
    rinseMask();
    ASSERT_EQ(phase(), 6);
    EXPECT_EQ(findNode(c().extra).has_value(), c().extraOutlivesTheMaskRinse);
}

TEST_P(LimbSpaDifferences, NavigationLeadsToTheNeighbours) {
    struct Item {
        const char* image;
        int target;
    };
    for (Item item : {Item{"setting_btn.png", 2}, Item{"right_btn.png", activities::previousOf(c().scene)},
                      Item{"left_btn.png", activities::nextOf(c().scene)}}) {
        enter(c());
        game().clearEvents();
        game().tap(centreOf(item.image));
        EXPECT_EQ(routedScenes(), std::vector<int>{item.target}) << item.image;
        EXPECT_EQ(sfxNames().front(), "tap.wav");
    }
}

INSTANTIATE_TEST_SUITE_P(Spa, LimbSpaDifferences, ::testing::Values(&kHand, &kLeg), limbCaseName);

// --- the leg's hair --------------------------------------------------------------------

class GirlLegSpaTest : public LimbSpaPlay {
protected:
    void SetUp() override { enter(kLeg); }
    int opacityOf(const char* image) { return node(image)["opacity"].get<int>(); }
};

// The second rinse fades the hair one step behind the mask: 253 at the
// mask's 254, 0 at its 1; the next move over the mask removes the hair.
TEST_F(GirlLegSpaTest, TheHairFadesBehindTheMaskAndIsThenGone) {
    playUntil(5);
    game().down(centreOf("shower_btn.png"));
    pe::Vec2 mask = placeOf("Layer-12.png");
    game().move(mask);
    EXPECT_EQ(opacityOf("Layer-12.png"), 254);
    EXPECT_EQ(opacityOf("hire_masck.png"), 253);
    for (int i = 0; i < 253; ++i) game().move(mask + pe::Vec2{static_cast<float>(i % 2) * 4, 0});
    EXPECT_EQ(opacityOf("Layer-12.png"), 1);
    EXPECT_EQ(opacityOf("hire_masck.png"), 0);
    ASSERT_EQ(phase(), 5);
    game().move(mask);
    EXPECT_EQ(phase(), 6);
    EXPECT_FALSE(findNode("hire_masck.png").has_value());
    game().up(mask);

    // Nothing brings it back for the rest of the scene.
    game().wait(1.3);
    wipeDrops();
    game().wait(1.5);
    steam(100);
    ASSERT_EQ(phase(), 8);
    EXPECT_FALSE(findNode("hire_masck.png").has_value());
}

// --- what the player sees ------------------------------------------------------------

// The share of pixels above the footer (y > 300 points) that differ by more
// than a little between two frames.
double changedAboveFooter(const Frame& a, const Frame& b) {
    int changed = 0, total = 0;
    for (int row = 0; row < a.h - 300; ++row)
        for (int x = 0; x < a.w; ++x) {
            ++total;
            changed += channelDistance(a.at(x, row), b.at(x, row)) > 24;
        }
    return total ? double(changed) / total : 0;
}

// A limb hops at the activity's end and wriggles under the towel: whatever
// lies at its picture's edges would show there as a straight cut. Only the
// forearm runs on past its picture, under the footer.
struct LimbPictureEdges {
    const char* image;
    bool bottomMayGoOn;
};
constexpr LimbPictureEdges kLimbPictures[] = {{"Leg_spa_leg.png", false}, {"-handspa_hand.png", true}};

TEST(LimbPictures, EndInsideTheirPictureSoAHopShowsNoCut) {
    for (const LimbPictureEdges& l : kLimbPictures) {
        SCOPED_TRACE(l.image);
        SDL_Surface* loaded = IMG_Load((pe::assetRoot() / l.image).string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        auto alpha = [rgba](int x, int y) {
            return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
        };
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int y = 0; y < rgba->h; ++y) left += alpha(0, y) > 0, right += alpha(rgba->w - 1, y) > 0;
        for (int x = 0; x < rgba->w; ++x) top += alpha(x, 0) > 0, bottom += alpha(x, rgba->h - 1) > 0;
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 0) << "pixels drawn up to the right edge";
        EXPECT_EQ(top, 0);
        if (!l.bottomMayGoOn) EXPECT_EQ(bottom, 0);
        SDL_FreeSurface(rgba);
    }
}

using LimbSpaOnScreen = PlayedOnScreen<LimbSpaPlay, LimbCase>;

// The soap's bake draws everything the player sees under the canvas (the
// leg's hair among it): picking the soap changes nothing on the body,
// though the foam is now opaque beneath.
TEST_P(LimbSpaOnScreen, PickingTheSoapShowsTheOldLookUnchanged) {
    Frame before = shoot("before");
    if (before.pixels.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    game().down(centreOf("backspa_spa_soap_move.png"));
    ASSERT_EQ(node(params().soapLayer.image)["opacity"], 255);
    Frame picked = shoot("picked");
    ASSERT_EQ(picked.w, before.w);
    EXPECT_LT(changedAboveFooter(before, picked), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Spa, LimbSpaOnScreen, ::testing::Values(&kHand, &kLeg), limbCaseName);

}  // namespace
}  // namespace game_test

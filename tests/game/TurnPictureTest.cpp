// A window too small for a child's finger (a phone turned or started in
// landscape under a portrait scene) shows the picture of a phone turning
// upright over the paused game until the window is turned back; every other
// window plays, with every target a child uses at least a fingertip wide.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "overlays/TurnPicture.h"

#include "BackSpaPlay.h"

namespace game_test {
namespace {

struct Window {
    const char* name;
    pe::Size pixels;
    float density;  // pixels per window point (CSS pixel)
    bool picture;   // the picture shows over an activity in it
};

// The resize tables' windows at the densities of the devices they stand for,
// and the browser tests' phones in CSS pixels.
const Window kWindows[] = {
    {"tablet", {768, 1024}, 1, false},
    {"tablet turned", {1024, 768}, 1, false},
    {"tablet at 2", {1536, 2048}, 2, false},
    {"tablet at 2 turned", {2048, 1536}, 2, false},
    {"phone 16:9", {1080, 1920}, 2.625f, false},
    {"phone 16:9 turned", {1920, 1080}, 2.625f, true},
    {"phone 19.5:9", {1080, 2340}, 2.625f, false},
    {"phone 19.5:9 turned", {2340, 1080}, 2.625f, true},
    {"small phone", {360, 780}, 1, false},
    {"small phone turned", {780, 360}, 1, true},
    {"desktop window", {1920, 1080}, 1, false},
    {"sliver", {4000, 300}, 1, true},
    {"browser phone", {412, 915}, 1, false},
    {"browser phone turned", {915, 412}, 1, true},
    {"browser phone at 2.75", {393, 873}, 1, false},
    {"browser phone at 2.75 turned", {873, 393}, 1, true},
};

class TurnPictureTest : public BackSpaPlay {
protected:
    pe::GLView* view() { return pe::Director::getInstance()->getOpenGLView(); }
    bool pictureShows() { return state().value("turn", false); }

    // What a child touches: menu items with a picture (the text items are the
    // grown-ups' labels), list buttons, and the tool buttons, where they show
    // inside the scene.
    static bool childTarget(const Json& n, pe::Size scene) {
        if (!n["visible"].get<bool>() || n["opacity"].get<int>() == 0) return false;
        const std::string kind = n["kind"];
        const std::string image = n["image"].is_string() ? n["image"].get<std::string>() : "";
        const bool button = kind == "button" || (kind == "item" && !image.empty()) ||
                            (kind == "sprite" && image.ends_with("_btn.png"));
        pe::Rect b = box(n);
        return button && b.size.width > 0 && b.getMaxX() > 0 && b.getMinX() < scene.width && b.getMaxY() > 0 &&
               b.getMinY() < scene.height;
    }
    // The smallest side of any child's target of the running screen, in design points.
    float smallestTarget() {
        Json d = dump();
        const pe::Size scene = pe::Director::getInstance()->getShownSize();
        float smallest = 1e9f;
        for (const Json& n : d["nodes"])
            if (childTarget(n, scene)) smallest = std::min({smallest, box(n).size.width, box(n).size.height});
        return smallest;
    }
    void expectFingertipTargetsOrPicture(const Window& w, const char* how) {
        const float onScreen = smallestTarget() * view()->getShownPointInWindowPoints();
        EXPECT_EQ(pictureShows(), w.picture) << w.name << " " << how << ": smallest target " << onScreen << " pt";
        if (!pictureShows()) EXPECT_GE(onScreen, turning::kFingertip) << w.name << " " << how;
    }
};

TEST_F(TurnPictureTest, EveryTargetAChildUsesIsAtLeastTheSmallestTheWindowRuleCountsOn) {
    for (pe::Size screen : {pe::Size{768, 1024}, pe::Size{1080, 2340}}) {
        startGame({.screen = screen});
        for (int n = scenes::kMain; n <= scenes::kBoyDressUp; ++n) {
            enterScene(n, 1.5);
            EXPECT_GE(smallestTarget(), turning::kSmallestChildTarget) << "scene " << n;
        }
    }
}

TEST_F(TurnPictureTest, EveryWindowStartedInOrTurnedToEitherPlaysWithFingertipTargetsOrShowsThePicture) {
    for (const Window& w : kWindows) {
        startGame({.screen = w.pixels});
        view()->setPixelsPerWindowPoint(w.density);
        enterScene(kBoyBack.scene, 1.0);
        expectFingertipTargetsOrPicture(w, "started there");

        startGame({.screen = pe::Size{1080, 2340}});
        view()->setPixelsPerWindowPoint(w.density);
        enterScene(kBoyBack.scene, 1.0);
        game().resize(w.pixels);
        expectFingertipTargetsOrPicture(w, "turned there from a phone upright");
    }
}

TEST_F(TurnPictureTest, APhoneTurnedMidRubWaitsUnderThePictureAndPlaysOnWhenTurnedBack) {
    startGame({.screen = pe::Size{1080, 2340}});
    view()->setPixelsPerWindowPoint(2.625f);
    enter(kGirlBack);
    game().down(centreOf("backspa_spa_soap_move.png"));
    coverBody(40);
    const int before = visited();
    ASSERT_NE(activeTool(), spa::kNoTool);
    game().clearEvents();

    game().resize({2340, 1080});
    EXPECT_TRUE(pictureShows());
    EXPECT_EQ(activeTool(), spa::kNoTool) << "the finger's tool went home";
    ASSERT_EQ(events("turn").size(), 1u);
    EXPECT_EQ(events("turn")[0]["op"], "show");
    const Json soapBefore = node("backspa_spa_soap_btn.png");
    game().tap(centreOf("left_btn.png"));  // the next activity
    game().down(centreOf("backspa_spa_soap_move.png"));
    coverBody();
    game().up(sceneCentre());
    game().wait(3);
    EXPECT_TRUE(routedScenes().empty()) << "no touch reaches the game";
    EXPECT_EQ(visited(), before) << "nothing is rubbed";
    EXPECT_EQ(node("backspa_spa_soap_btn.png")["x"], soapBefore["x"]) << "the game's time stands still";
    EXPECT_GT(node("turn_phone.png")["actions"].get<int>(), 0) << "the phone turns";

    game().resize({1080, 2340});
    EXPECT_FALSE(pictureShows());
    EXPECT_EQ(events("turn").back()["op"], "gone");
    EXPECT_FALSE(findNode("turn_phone.png"));
    EXPECT_EQ(visited(), before) << "the progress is kept";
    rubSoap();
    game().wait(2.5);
    EXPECT_EQ(phase(), 2) << "the rub finishes upright";
}

TEST_F(TurnPictureTest, AScreenThatComesOnUnderTheTurnedWindowGetsThePictureAndATabletNever) {
    startGame({.screen = pe::Size{2340, 1080}});
    view()->setPixelsPerWindowPoint(2.625f);
    EXPECT_TRUE(pictureShows()) << "the splash";
    enterScene(scenes::kLevel);
    EXPECT_TRUE(pictureShows()) << "the strip, routed to";
    EXPECT_EQ(nodes("turn_phone.png").size(), 1u);
    game().resize({1080, 2340});
    EXPECT_FALSE(pictureShows());

    startGame({.screen = pe::Size{1536, 2048}});
    view()->setPixelsPerWindowPoint(2);
    enter(kBoyBack);
    game().resize({2048, 1536});
    EXPECT_FALSE(pictureShows());
    rubSoap();
    game().wait(2.5);
    EXPECT_EQ(phase(), 2) << "a tablet plays on in landscape";
}

}  // namespace
}  // namespace game_test

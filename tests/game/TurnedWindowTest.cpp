// The window turned or resized while the game runs, and the game started in
// landscape: the running scene keeps its layout and its progress and every
// button answers; the next scene is laid out for the new window.
#include <string>
#include <vector>

#include "engine/core/Director.h"

#include "BackSpaPlay.h"

namespace game_test {
namespace {

class TurnedWindowTest : public BackSpaPlay {
protected:
    Json itemWithTag(int tag) {
        Json all = dump()["nodes"];
        for (const Json& n : all)
            if (n["kind"] == "item" && n["tag"] == tag) return n;
        ADD_FAILURE() << "no item with tag " << tag;
        return Json::object();
    }
    // The play sprite flips between two pictures; it is the one sprite at z 10.
    Json playSprite() {
        Json all = dump()["nodes"];
        for (const Json& n : all)
            if (n["kind"] == "sprite" && n["z"] == 10) return n;
        ADD_FAILURE() << "no play sprite";
        return Json::object();
    }
    pe::Size shown() { return pe::Director::getInstance()->getShownSize(); }
    void toMainScreen() {
        game().wait(2.5);  // the splash, then the fade
        ASSERT_EQ(dump()["scene"], "MainScreen");
    }
};

TEST_F(TurnedWindowTest, TheMainScreenTurnedToLandscapeKeepsEveryButtonAndLaysTheNextSceneOutAnew) {
    startGame({.screen = pe::Size{1080, 1920}});
    toMainScreen();
    ASSERT_EQ(shown(), (pe::Size{768, 1366}));
    game().resize({1920, 1080});
    EXPECT_EQ(shown(), (pe::Size{768, 1366})) << "the main screen keeps the layout it was made with";
    EXPECT_EQ(pe::Director::getInstance()->getWinSize(), (pe::Size{768, 1024}));

    game().tap(at(itemWithTag(0)));  // the settings button near the bottom
    game().wait(1.6);
    EXPECT_EQ(state()["panel"], "open");
    game().clearEvents();
    game().tap(at(itemWithTag(5)));  // the music button, the panel's top one
    EXPECT_FALSE(events("store").empty()) << "the top button answers";

    game().tap(at(playSprite()));
    game().wait(0.1);
    EXPECT_EQ(routedScenes(), (std::vector<int>{2}));
    EXPECT_EQ(shown(), (pe::Size{768, 1024})) << "the strip is laid out for the landscape window";
}

TEST_F(TurnedWindowTest, ATurnInTheMiddleOfAnActivityKeepsItsProgress) {
    enter(kGirlBack);
    game().down(centreOf("backspa_spa_soap_move.png"));
    coverBody(40);
    int before = visited(), tool = activeTool();
    ASSERT_GT(before, 0);
    ASSERT_NE(tool, spa::kNoTool);
    game().resize({1024, 768});
    game().frames(2);
    EXPECT_EQ(visited(), before);
    EXPECT_EQ(activeTool(), tool) << "the soap stays in the hand";
    coverBody();  // the same finger goes on over the body
    game().up(sceneCentre());
    game().wait(2.5);
    EXPECT_EQ(phase(), 2);
    game().resize({768, 1024});  // and back
    rinseSoap();
    game().wait(1.3);
    EXPECT_EQ(phase(), 3);
}

TEST_F(TurnedWindowTest, AStartInLandscapeLaysTheScreensOutWholeForTheDesignHeight) {
    startGame({.screen = pe::Size{1024, 768}});
    toMainScreen();
    EXPECT_EQ(shown(), (pe::Size{768, 1024}));
    for (int tag : {0, 1}) {  // the settings button and the privacy label, the lowest and the highest
        pe::Vec2 p = at(itemWithTag(tag));
        EXPECT_GT(p.y, 0) << tag;
        EXPECT_LT(p.y, 1024) << tag;
    }
    game().tap(at(itemWithTag(0)));
    game().wait(1.6);
    EXPECT_EQ(state()["panel"], "open");
}

}  // namespace
}  // namespace game_test

// The activity strip: the chain's entries in order, acting only when the
// finger is lifted on one, a drag that scrolls without starting anything,
// and home.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/core/Director.h"
#include "app/ActivityChain.h"
#include "overlays/CharacterFace.h"
#include "screens/LevelScreen.h"

namespace game_test {
namespace {

// Drives the activity strip through simulated touches and judges it from two sources: the JSON
// dump of the scene for what is shown, and the event log for what happened. The fixture launches
// to the main screen, routes to scene 2 and clears the log, so a test sees just what its own
// touches caused. soundsAndRoutes() turns the log into short strings that are compared in exact
// order.
constexpr float W = 768, H = 1024;

class LevelScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        launchToMainScreen();
        game().route(2);
        game().frames(2);
        game().clearEvents();
    }
    std::vector<Json> buttons() {
        std::vector<Json> out;
        for (const Json& n : allNodes())
            if (n["kind"] == "button") out.push_back(n);
        return out;
    }
    // Looks the button up in a fresh dump, so the position follows the scrolling. A missing tag
    // records a failure and returns an empty object; the test itself runs on.
    Json entry(int tag) {
        for (const Json& b : buttons())
            if (b["tag"] == tag) return b;
        ADD_FAILURE() << "no entry " << tag;
        return Json::object();
    }
    // Event kinds of the sounds and scene changes, in order ("sfx tap.wav", "scene 4").
    std::vector<std::string> soundsAndRoutes() {
        std::vector<std::string> out;
        for (const Json& e : game().events()) {
            if (e["ev"] == "sfx") out.push_back("sfx " + e["name"].get<std::string>());
            if (e["ev"] == "scene") out.push_back("scene " + std::to_string(e["n"].get<int>()));
        }
        return out;
    }
};

TEST_F(LevelScreenTest, StripHoldsTheChainsEntriesLeftToRight) {
    ASSERT_EQ(dump()["scene"], "LevelScreen");
    std::vector<std::string> pictures;
    for (const activities::Activity& a : activities::chain()) pictures.push_back(activities::stripPicture(a));
    std::vector<Json> b = buttons();
    ASSERT_EQ(b.size(), pictures.size());
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i]["image"], pictures[i]) << i;
        EXPECT_EQ(b[i]["tag"], static_cast<int>(i));
        if (i > 0) {
            EXPECT_NEAR(box(b[i]).getMinX() - box(b[i - 1]).getMaxX(), 50, 0.01) << i;
        }
    }
    EXPECT_NEAR(box(b[0]).getMinX(), 30, 0.01);  // the strip starts at its left end
    Json list;
    for (const Json& n : allNodes())
        if (n["kind"] == "list") list = n;
    EXPECT_EQ(box(list), (pe::Rect{0, H / 2 - 230, W, 602}));
}

struct EntryCase {
    int tag, scene;
};
class LevelEntryTest : public LevelScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelEntryTest, LiftingTheFingerStartsTheActivity) {
    const EntryCase c = GetParam();
    pe::Vec2 p = at(entry(c.tag));
    game().down(p);
    // Three frames pass with the finger down, so an entry that acted on the press would already
    // show in the log.
    game().frames(3);
    EXPECT_TRUE(soundsAndRoutes().empty()) << "acted before the finger was lifted";
    game().up(p);
    EXPECT_EQ(soundsAndRoutes(), (std::vector<std::string>{"sfx tap.wav", "scene " + std::to_string(c.scene)}));
}

// The back spa comes first on the strip, the face spa second.
INSTANTIATE_TEST_SUITE_P(FirstEntries, LevelEntryTest,
                         ::testing::Values(EntryCase{0, 4}, EntryCase{1, 3}),
                         [](const auto& info) {
                             return "Entry" + std::to_string(info.param.tag) + "Scene" + std::to_string(info.param.scene);
                         });

TEST_F(LevelScreenTest, DraggingTheStripStartsNothing) {
    pe::Vec2 from = at(entry(1));
    game().drag(from, from - pe::Vec2{300, 0}, 10);
    game().wait(1);
    EXPECT_TRUE(soundsAndRoutes().empty());
    // The left edge began at 30, so it must now lie below -70: over 100 of the 300 dragged points
    // have to remain after the strip has had a second to settle.
    EXPECT_LT(box(entry(0)).getMinX(), 30 - 100) << "the strip did not scroll";
    // A drag that comes back to where it started is still a drag.
    from = at(entry(2));
    // This position was read after the scroll above; the places read earlier no longer match the
    // strip.
    game().down(from);
    game().frames(1);
    game().move(from - pe::Vec2{80, 0});
    game().frames(1);
    // The finger lifts exactly where it went down, after 80 points out and back. Comparing just
    // the two end points would take this for a tap.
    game().move(from);
    game().frames(1);
    game().up(from);
    EXPECT_TRUE(soundsAndRoutes().empty());
}

// A tablet turned under the strip, and the strip made for a landscape
// window: it runs from the window's left edge to its right, so no card is cut
// by the screen's edge in the middle of the window, and a card in the room
// beside the screen answers there.
TEST_F(LevelScreenTest, InAWindowWiderThanTheScreenTheStripRunsTheWholeWidthAndItsCardsAnswerThere) {
    auto expectStripAcross = [&](pe::Rect window, const char* when) {
        pe::Rect strip;
        for (const Json& n : allNodes())
            if (n["kind"] == "list") strip = box(n);
        EXPECT_NEAR(strip.getMinX(), window.getMinX(), 0.01) << when;
        EXPECT_NEAR(strip.size.width, window.size.width, 0.01) << when;
        EXPECT_EQ(strip.getMinY(), H / 2 - 230) << when;
        EXPECT_EQ(strip.size.height, 602) << when;
    };
    game().resize({2048, 1536});
    pe::Rect window = pe::Director::getInstance()->getWindowRect();
    ASSERT_LT(window.getMinX(), -200) << "room beside the screen";
    expectStripAcross(window, "turned under it");

    game().route(2);
    game().frames(2);
    window = pe::Director::getInstance()->getWindowRect();
    expectStripAcross(window, "made for the window");
    EXPECT_NEAR(box(entry(0)).getMinX(), window.getMinX() + 30, 0.01) << "the strip starts at the window's left end";
    ASSERT_LT(at(entry(0)).x, 0) << "the first card stands in the room";
    const Json on = node("left_btn.png");
    EXPECT_NEAR(at(node("right_btn.png")).x, window.getMinX() + 42, 1) << "the back arrow at the window's left side";
    EXPECT_NEAR(at(on).x, window.getMaxX() - 42, 1) << "the on arrow at its right side";
    game().clearEvents();
    game().tap(at(on));
    game().wait(0.5);
    ASSERT_EQ(events("strip").size(), 1u) << "the on arrow answers in the room";
    game().tap(at(node("right_btn.png")));
    game().wait(0.5);
    game().clearEvents();
    game().tap(at(entry(0)));
    EXPECT_EQ(soundsAndRoutes(), (std::vector<std::string>{"sfx tap.wav", "scene 4"}));

    game().resize({768, 1024});
    game().route(2);
    game().frames(2);
    expectStripAcross({0, 0, W, H}, "upright again, the screen's width");
}

TEST_F(LevelScreenTest, HomeLeadsBackToTheMainScreen) {
    Json home = node("home_btn.png");
    EXPECT_EQ(home["kind"], "item");
    EXPECT_EQ(home["x"], 100);
    EXPECT_EQ(home["y"], H - 80);
    game().tap(at(home));
    EXPECT_EQ(soundsAndRoutes(), (std::vector<std::string>{"sfx tap.wav", "scene 1"}));
    // The scene event is logged by the tap itself; the dump is checked after 0.7 s, when the main
    // screen must be the one running.
    game().wait(0.7);
    EXPECT_EQ(dump()["scene"], "MainScreen");
}

// The strip shows there is more: untouched for a moment it slides a card
// on and back, once; a touch first, or calm mode, and it stays still.
TEST_F(LevelScreenTest, SlidesACardOnAndBackOnceWhenLeftUntouched) {
    const float pitch = box(entry(1)).getMinX() - box(entry(0)).getMinX();
    game().wait(LevelScreen::kSlideWait - 0.1);
    EXPECT_TRUE(events("strip").empty()) << "the child has a moment to choose first";
    float farthest = 0;
    for (int f = 0; f < 2 * 60 && farthest < pitch + 1; ++f) {
        game().frames(1);
        farthest = std::max(farthest, -state()["scrollX"].get<float>());
    }
    ASSERT_EQ(events("strip").size(), 1u);
    EXPECT_EQ(events("strip")[0]["op"], "slide");
    game().wait(2 * LevelScreen::kSlideSeconds + 0.1);
    EXPECT_NEAR(farthest, pitch, 0.5f) << "a card's width on";
    EXPECT_EQ(state()["scrollX"].get<float>(), 0) << "and back to the start";
    EXPECT_FALSE(state()["scrolling"].get<bool>());
    game().wait(5);
    EXPECT_EQ(events("strip").size(), 1u) << "once a visit";
}

TEST_F(LevelScreenTest, ATouchBeforeTheSlideOrCalmModeKeepsTheStripStill) {
    game().tap({W / 2, 120});  // on the backdrop below the strip
    game().wait(3);
    EXPECT_TRUE(events("strip").empty());
    EXPECT_EQ(state()["scrollX"].get<float>(), 0);

    preset({{"calmMode", "calmModetrue"}});
    launchToMainScreen();
    ASSERT_TRUE(motionReduced());
    game().route(2);
    game().clearEvents();
    game().wait(3);
    EXPECT_TRUE(events("strip").empty());
}

// A tap on a card during the slide starts the card under the finger as it
// was drawn, never its neighbour.
TEST_F(LevelScreenTest, ATapDuringTheSlideChoosesTheCardUnderTheFinger) {
    for (int f = 0; f < 2 * 60 && events("strip").empty(); ++f) game().frames(1);
    game().wait(LevelScreen::kSlideSeconds / 2);
    ASSERT_TRUE(state()["scrolling"].get<bool>());
    const pe::Vec2 p{W / 2 + 150, H / 2 + 71};
    int under = -1;
    for (const Json& b : buttons())
        if (box(b).containsPoint(p)) under = b["tag"];
    ASSERT_GE(under, 0) << "a card lies under the finger";
    game().tap(p);
    const int scene = activities::chain()[static_cast<size_t>(under)].scene;
    EXPECT_EQ(soundsAndRoutes(), (std::vector<std::string>{"sfx tap.wav", "scene " + std::to_string(scene)}));
}

// The arrows at the strip's sides: a card a press, held at both ends, dimmed
// at the end they lead to; a press starts no activity.
TEST_F(LevelScreenTest, TheArrowsScrollTheStripACardAPress) {
    const float pitch = box(entry(1)).getMinX() - box(entry(0)).getMinX();
    const Json list = [&] {
        for (const Json& n : allNodes())
            if (n["kind"] == "list") return n;
        return Json();
    }();
    const float end = box(list).size.width - (box(entry(static_cast<int>(buttons().size()) - 1)).getMaxX() + 30);
    const Json back = node("right_btn.png"), on = node("left_btn.png");
    EXPECT_LT(box(back).getMidX(), box(entry(0)).getMidX()) << "the back arrow at the strip's left side";
    EXPECT_GT(box(on).getMidX(), box(entry(1)).getMidX()) << "the on arrow at its right side";
    EXPECT_LT(back["opacity"].get<int>(), 255) << "at the start, the back arrow is dimmed";
    EXPECT_EQ(on["opacity"], 255);

    struct Press {
        const Json& arrow;
        float scrollX;
    };
    const Press presses[] = {
        {on, -pitch}, {on, -2 * pitch}, {back, -pitch}, {back, 0}, {back, 0},
    };
    for (const Press& p : presses) {
        game().tap(at(p.arrow));
        game().wait(0.5);
        EXPECT_NEAR(state()["scrollX"].get<float>(), p.scrollX, 0.5f);
    }
    for (size_t i = 0; i < buttons().size(); ++i) {
        game().tap(at(on));
        game().wait(0.5);
    }
    EXPECT_NEAR(state()["scrollX"].get<float>(), end, 0.5f) << "held at the far end";
    EXPECT_LT(node("left_btn.png")["opacity"].get<int>(), 255) << "where the on arrow is dimmed";
    EXPECT_EQ(node("right_btn.png")["opacity"], 255);
    EXPECT_TRUE(soundsAndRoutes().empty()) << "no activity started";
    for (const Json& e : events("strip")) EXPECT_EQ(e["op"], "arrow");
}

}  // namespace
}  // namespace game_test

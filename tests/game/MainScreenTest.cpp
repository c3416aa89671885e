// The main screen: the play sprite, the settings panel and its guard, the
// sound and music switches, rate, share and the privacy page.
#include <string>
#include <vector>

#include "GateAnswers.h"
#include "ScreenFixture.h"
#include "app/AppSettings.h"

namespace game_test {
namespace {

// Positions below are worked out from these, so a different default screen size would move every
// expected point.
constexpr float W = 768, H = 1024;  // the default screen under the fixed-width policy

// Tests read the screen through JSON snapshots and act on it by tapping points. A snapshot does
// not follow its node, so look a node up again after time has passed. Tags identify the buttons: 0
// settings, 1 privacy, 2 rate, 3 share, 4 sound, 5 music. A failed lookup records a failure and
// returns an empty object.
class MainScreenTest : public ScreenTest {
protected:
    // The menu item (not its face sprites) showing `image`.
    Json item(const std::string& image) {
        // An item and its face sprites carry the same image name, so the kind has to be checked as
        // well.
        for (const Json& n : allNodes())
            if (n["kind"] == "item" && n["image"] == image) return n;
        ADD_FAILURE() << "no item showing " << image;
        return Json::object();
    }
    Json itemWithTag(int tag) {
        for (const Json& n : allNodes())
            if (n["kind"] == "item" && n["tag"] == tag) return n;
        ADD_FAILURE() << "no item with tag " << tag;
        return Json::object();
    }
    // The play sprite flips between two pictures; it is the one sprite at z 10.
    Json playSprite() {
        for (const Json& n : allNodes())
            if (n["kind"] == "sprite" && n["z"] == 10) return n;
        ADD_FAILURE() << "no play sprite";
        return Json::object();
    }
    std::vector<std::string> touchLogLines() {
        std::vector<std::string> out;
        for (const Json& e : events("log")) {
            std::string text = e["text"];
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (text.rfind("locations are ", 0) == 0) out.push_back(text);
        }
        return out;
    }
    static pe::Vec2 pos(const Json& n) { return {n["x"].get<float>(), n["y"].get<float>()}; }
    // The position is read just before the tap, so this also hits a button that is bobbing or
    // sliding.
    void tapItem(int tag) { game().tap(at(itemWithTag(tag))); }
    // Rate, share and the privacy page ask the grown-ups' gate first.
    void passGate() {
        game().wait(0.3);  // the panel has popped up
        std::vector<Json> keys = gateAnswerKeys(dump(), true);
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_EQ(keys.size(), 2u) << "no gate open";
        for (const Json& key : keys) game().tap(at(key));
        game().wait(0.3);  // and closed again
    }
    void openPanelAndSettle() {
        tapItem(0);
        // Long enough for both the slide and the settling after it. Until then the settings button
        // ignores taps.
        game().wait(1.6);
    }
    std::string panel() { return state()["panel"]; }
};

TEST_F(MainScreenTest, PlaySpriteStartsTheStripThenTaps) {
    launchToMainScreen();
    ASSERT_EQ(dump()["scene"], "MainScreen");
    game().clearEvents();
    game().tap(at(playSprite()));
    std::vector<Json> all = game().events();
    // The list's size stands for "not found", so the two ASSERT_LT checks catch a missing event
    // before the order is compared.
    size_t route = all.size(), tap = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]["ev"] == "scene" && all[i]["n"] == 2) route = i;
        if (all[i]["ev"] == "sfx" && all[i]["name"] == "tap.wav") tap = i;
    }
    ASSERT_LT(route, all.size());
    ASSERT_LT(tap, all.size());
    EXPECT_LT(route, tap);
}

// The box follows the sway: a point the sprite has left does not start the game.
TEST_F(MainScreenTest, PlaySpriteAnswersWhereItIsNow) {
    launchToMainScreen();
    Json before = playSprite();
    float startLeft = box(before).getMinX();
    game().wait(3);  // swayed right by over 30 points
    float nowLeft = box(playSprite()).getMinX();
    // The sprite must have moved far enough to leave a clear strip behind it. After a move of 30
    // points, the midpoint tapped below lies 15 points inside the old box and 15 outside the new
    // one.
    ASSERT_GT(nowLeft - startLeft, 20);
    game().clearEvents();
    game().tap({(startLeft + nowLeft) / 2, at(before).y});
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_EQ(touchLogLines().size(), 1u);
    // Just inside the new left edge, at the same height: only the horizontal position decides
    // between the two taps.
    game().tap({nowLeft + 2, at(before).y});
    EXPECT_EQ(routedScenes(), std::vector<int>{2});
}

TEST_F(MainScreenTest, TouchElsewhereDoesNothing) {
    launchToMainScreen();
    game().clearEvents();
    game().tap({W / 2, 60});
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_TRUE(sfxNames().empty());
    // The touch is logged once, in points from the bottom left: W / 2 is 384.
    EXPECT_EQ(touchLogLines(), std::vector<std::string>{"locations are 384.000000,60.000000"});
}

TEST_F(MainScreenTest, PlaySpriteAnswersWithThePanelOpen) {
    launchToMainScreen();
    openPanelAndSettle();
    ASSERT_EQ(panel(), "open");
    game().clearEvents();
    game().tap(at(playSprite()));
    EXPECT_EQ(routedScenes(), std::vector<int>{2});
}

TEST_F(MainScreenTest, PanelOpensAndClosesWithTheSettingsButton) {
    launchToMainScreen();
    const Json hidden = itemWithTag(3);
    // Closed panel buttons are parked at height 2048, a full screen above the visible area.
    EXPECT_EQ(pos(hidden), (pe::Vec2{W - 100, 2 * H}));
    EXPECT_EQ(itemWithTag(0)["actions"], 1);  // bobbing

    game().clearEvents();
    tapItem(0);
    EXPECT_EQ(sfxNames(), std::vector<std::string>{"tap.wav"});
    EXPECT_EQ(panel(), "open");
    game().wait(1.6);
    struct Target {
        int tag;
        float y;
    };
    // The buttons stand 140 points apart around the middle of the screen: 792, 652, 512 and 372.
    // No running actions means the settling is over as well.
    for (Target t : {Target{5, H / 2 + 280}, Target{4, H / 2 + 140}, Target{3, H / 2}, Target{2, H / 2 - 140}}) {
        Json n = itemWithTag(t.tag);
        EXPECT_NEAR(n["x"].get<float>(), W - 100, 0.01) << t.tag;
        EXPECT_NEAR(n["y"].get<float>(), t.y, 0.01) << t.tag;
        EXPECT_EQ(n["actions"], 0) << t.tag;
    }
    // The bobbing stops for good at the first opening.
    Json settings = itemWithTag(0);
    // This snapshot is kept as the resting place, to compare with the button's position after the
    // panel has closed.
    EXPECT_EQ(settings["actions"], 0);

    tapItem(0);
    EXPECT_EQ(panel(), "closed");
    game().wait(0.6);
    for (int tag : {2, 3, 4, 5}) EXPECT_EQ(pos(itemWithTag(tag)), (pe::Vec2{W - 100, 2 * H})) << tag;
    EXPECT_EQ(itemWithTag(0)["actions"], 0);
    game().wait(2);
    // Two more seconds would show a bob that had started again.
    EXPECT_EQ(pos(itemWithTag(0)), pos(settings));
}

TEST_F(MainScreenTest, SettingsIsIgnoredWhilePanelMoves) {
    launchToMainScreen();
    tapItem(0);
    // The state already says "open" from the press on, so only the ignored tap and its missing
    // sound show that the panel is still busy.
    game().wait(0.7);  // sliding done, still settling
    game().clearEvents();
    tapItem(0);
    EXPECT_EQ(panel(), "open");
    EXPECT_TRUE(sfxNames().empty());
    // 1.7 s after opening, the button answers again.
    game().wait(1.0);
    tapItem(0);
    EXPECT_EQ(panel(), "closed");
    game().wait(0.2);  // closing takes 0.5 s
    tapItem(0);
    EXPECT_EQ(panel(), "closed");
    // With the 0.2 s before, 0.6 s have passed since closing began, just over the 0.5 s it takes.
    game().wait(0.4);
    tapItem(0);
    EXPECT_EQ(panel(), "open");
}

TEST_F(MainScreenTest, SwitchImagesAtStartFollowTheStore) {
    // The arguments are effects, then music. The two differ here so that swapped switches would be
    // noticed.
    preset(switches(false, true));
    launchToMainScreen();
    EXPECT_EQ(itemWithTag(4)["image"], "sound_0.png");
    EXPECT_EQ(itemWithTag(5)["image"], "music_1.png");
}

// Every row of the two buttons' tables: the switches before, what is heard,
// and the switches and image after.
struct SwitchCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int tag;  // 4 sound, 5 music
    bool effects, music;
    std::vector<std::string> sfx;
    std::vector<std::string> audio;  // other audio calls, in order
    // Music starting is a separate kind of event, not one of the audio calls above.
    bool musicStarts;
    bool effectsAfter, musicAfter;
    const char* image;
};

class MainScreenSwitchTest : public MainScreenTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MainScreenSwitchTest, PressFollowsTheTable) {
    const SwitchCase& c = GetParam();
    preset(switches(c.effects, c.music));
    launchToMainScreen();
    // The switches are off the screen until the panel is open, and the events of opening it are
    // cleared before the press.
    openPanelAndSettle();
    game().clearEvents();
    tapItem(c.tag);

    EXPECT_EQ(sfxNames(), c.sfx);
    std::vector<std::string> audio;
    for (const Json& e : events("audio")) audio.push_back(e["op"]);
    // The order counts: music is stopped before effects.
    EXPECT_EQ(audio, c.audio);
    std::vector<Json> bgm = events("bgm");
    EXPECT_EQ(bgm.size(), c.musicStarts ? 1u : 0u);
    if (c.musicStarts) {
        EXPECT_EQ(bgm[0]["name"], "BgM.mp3");
        EXPECT_EQ(bgm[0]["loop"], true);
    }
    Json s = state();
    EXPECT_EQ(s["effects"], c.effectsAfter);
    EXPECT_EQ(s["music"], c.musicAfter);
    // The stored value repeats its key before the word, as in "isSFXEnabletrue".
    EXPECT_EQ(stored("isSFXEnable"), std::string("isSFXEnable") + (c.effectsAfter ? "true" : "false"));
    EXPECT_EQ(stored("isBGMEnable"), std::string("isBGMEnable") + (c.musicAfter ? "true" : "false"));
    Json pressed = itemWithTag(c.tag);
    EXPECT_EQ(pressed["image"], c.image);
    // Both faces show the new state, the pressed one at full opacity.
    std::vector<Json> faces = nodes(c.image);
    // The item comes first in the dump, so indices 1 and 2 are the sprites. The count is asserted
    // because both are indexed next.
    ASSERT_EQ(faces.size(), 3u);  // the item and its two sprites
    EXPECT_EQ(faces[1]["opacity"], 255);
    EXPECT_EQ(faces[2]["opacity"], 255);
}

const std::vector<std::string> kTap = {"tap.wav"};
const std::vector<std::string> kNone = {};
const std::vector<std::string> kStop = {"stop_bgm", "stop_sfx"};

// Both buttons are pressed from all four starting states. The tap is heard when effects are on
// after the press, and the stop calls come when the pressed switch ends up off. Turning sound off
// with music on therefore stops everything and starts the music again. With effects off, pressing
// music leaves it off whichever way it was.
INSTANTIATE_TEST_SUITE_P(
    Table, MainScreenSwitchTest,
    ::testing::Values(
        SwitchCase{"SoundOnWithMusicOff", 4, false, false, kTap, kNone, false, true, false, "sound_1.png"},
        SwitchCase{"SoundOnWithMusicOn", 4, false, true, kTap, kNone, false, true, true, "sound_1.png"},
        SwitchCase{"SoundOffRestartsMusic", 4, true, true, kNone, kStop, true, false, true, "sound_0.png"},
        SwitchCase{"SoundOffInSilence", 4, true, false, kNone, kStop, false, false, false, "sound_0.png"},
        SwitchCase{"MusicOffKeepsEffects", 5, true, true, kTap, kStop, false, true, false, "music_0.png"},
        SwitchCase{"MusicOffWithEffectsOff", 5, false, true, kNone, kStop, false, false, false, "music_0.png"},
        SwitchCase{"MusicOn", 5, true, false, kTap, kNone, true, true, true, "music_1.png"},
        SwitchCase{"MusicStaysOffWithoutEffects", 5, false, false, kNone, kStop, false, false, false,
                   "music_0.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenTest, RateAndShareAskTheHost) {
    launchToMainScreen();
    openPanelAndSettle();
    struct Press {
        int tag;
        const char* call;
    };
    // The panel stays open between the two rounds, so the second button can be pressed without
    // reopening it.
    for (Press p : {Press{2, "openAppStore"}, Press{3, "showShareContent"}}) {
        game().clearEvents();
        tapItem(p.tag);
        passGate();
        // One tap in all: the button's press and the gate's two keys together make a single sound.
        EXPECT_EQ(sfxNames(), kTap) << p.call;
        std::vector<Json> host = events("host");
        ASSERT_EQ(host.size(), 1u) << p.call;
        EXPECT_EQ(host[0]["call"], p.call);
    }
}

TEST_F(MainScreenTest, PrivacyLabelOpensThePageSilently) {
    launchToMainScreen();
    Json label;
    // The label is found by its text so that its tag can be checked on its own. The default for
    // "text" covers items without one, and if none matches, the label stays null and fails the
    // assertion below.
    for (const Json& n : allNodes())
        if (n["kind"] == "item" && n.value("text", "") == "Privacy Policy") label = n;
    ASSERT_TRUE(label.is_object()) << "no privacy label";
    EXPECT_EQ(label["tag"], 1);
    EXPECT_EQ(pos(label), (pe::Vec2{W - 65, H - 20}));
    game().clearEvents();
    // The label is outside the panel, so nothing has to be opened first.
    game().tap(at(label));
    passGate();
    std::vector<Json> urls = events("url");
    ASSERT_EQ(urls.size(), 1u);
    // The page shipped with the browser site; the browser opens it (tests/web).
    EXPECT_EQ(urls[0]["url"], "privacy.html");
    EXPECT_TRUE(sfxNames().empty());
}

}  // namespace
}  // namespace game_test

// The splash: stored data at launch, preloading one asset a frame, the
// minimum time, the music rule and the single hand-over to the main screen.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/core/TextureCache.h"
#include "screens/SplashScreen.h"

namespace game_test {
namespace {

// Starts the game with launch(), moves it forward by seconds or frames, then compares the recorded
// events and stored values with what the splash must have done. Presets and changes to the static
// lists have to come before launch(), because the splash acts on them from there on. Hand-overs
// are read as "scene" events with number 1, and their time stamps tie the music and the minimum
// time together. The expected write order at launch starts with these keys in exactly this order.
const std::vector<std::string> kWardrobeKeys = {
    "mackup_psearing", "mackup_pseye", "mackup_pseyelashes", "mackup_pslips", "mackup_pscheekglow",
    "cap", "hire", "shoes", "dress", "necklace", "hair", "pent", "t_shirt",
};

class SplashScreenTest : public ScreenTest {
protected:
    // Repeated keys are kept, so a second write of the same key at launch would also break the
    // comparison.
    std::vector<std::string> storedKeysInOrder() {
        std::vector<std::string> keys;
        for (const Json& e : events("store")) keys.push_back(e["key"].get<std::string>());
        return keys;
    }
    // Returns whole events rather than a count, since callers also compare their "t" and "prev"
    // values.
    std::vector<Json> routesTo(int n) {
        std::vector<Json> out;
        for (const Json& e : events("scene"))
            if (e["n"].get<int>() == n) out.push_back(e);
        return out;
    }
};

TEST_F(SplashScreenTest, FreshInstallWritesEveryDefaultInOrder) {
    launch();
    std::vector<std::string> expected = kWardrobeKeys;
    expected.insert(expected.end(), {"isSFXEnable", "isBGMEnable", "isVibrateEnable", "gameCounter"});
    // The day keys are only read here; nothing else is written at launch.
    EXPECT_EQ(storedKeysInOrder(), expected);
    for (const std::string& key : kWardrobeKeys) EXPECT_EQ(stored(key), "1") << key;
    // A switch is stored as its own key followed by true or false, so a bare "true" does not count
    // as on.
    EXPECT_EQ(stored("isSFXEnable"), "isSFXEnabletrue");
    EXPECT_EQ(stored("isBGMEnable"), "isBGMEnabletrue");
    EXPECT_EQ(stored("isVibrateEnable"), "isVibrateEnabletrue");
    EXPECT_EQ(stored("gameCounter"), "1");
    EXPECT_EQ(stored("lastYear"), "<absent>");
}

TEST_F(SplashScreenTest, LaterLaunchesCountAndKeepChoices) {
    launch();
    // Both values differ from the default "1", so a launch that wrote the defaults again would
    // show up; the untouched "cap" must still read "1".
    game().setStored("dress", "5");
    game().setStored("mackup_pslips", "10");
    launch();
    EXPECT_EQ(stored("gameCounter"), "2");
    EXPECT_EQ(stored("dress"), "5");
    EXPECT_EQ(stored("mackup_pslips"), "10");
    EXPECT_EQ(stored("cap"), "1");
    launch();
    EXPECT_EQ(stored("gameCounter"), "3");
}

// Texts that are not in their encoding read as off / 0 and are written back so.
TEST_F(SplashScreenTest, DamagedTextsAreNormalised) {
    // "true" lacks the key in front and "" is present but empty, so both read as off, while the
    // omitted isBGMEnable gets its default of on. "many" reads as 0 and this launch makes it 1. "
    // 7 strands" keeps its leading number, 7.
    preset({{"isSFXEnable", "true"}, {"isVibrateEnable", ""}, {"gameCounter", "many"}, {"hair", " 7 strands"}});
    launch();
    EXPECT_EQ(stored("isSFXEnable"), "isSFXEnablefalse");
    EXPECT_EQ(stored("isBGMEnable"), "isBGMEnabletrue");
    EXPECT_EQ(stored("isVibrateEnable"), "isVibrateEnablefalse");
    EXPECT_EQ(stored("gameCounter"), "1");
    EXPECT_EQ(stored("hair"), "7");
}

// A stored choice that names no item showed the girl bald and barefoot,
// and was stored back at every launch. It reads as the first item, says so
// once, and the first item is stored; the wardrobe then wears it.
TEST_F(SplashScreenTest, ChoicesThatNameNoItemBecomeTheFirst) {
    launch();
    for (const char* text : {"0", "-1", "11", "99999", "abc", ""}) {
        SCOPED_TRACE(text);
        game().setStored("dress", text);
        game().setStored("shoes", "10");
        launch();
        EXPECT_EQ(stored("dress"), "1");
        EXPECT_EQ(stored("shoes"), "10");
        size_t lines = 0;
        for (const Json& e : events("log"))
            lines += e["text"].get<std::string>().find("dress holds") != std::string::npos;
        EXPECT_EQ(lines, 1u);
    }
}

// The counter saturates at the top of its range (an overflow there is
// undefined) and a number beyond the range reads as that top.
TEST_F(SplashScreenTest, LaunchCounterStopsAtTheTopOfItsRange) {
    // The first value still has room for one step and lands on the top, the second must stay
    // there, and the third is cut down to the top before counting.
    for (const char* text : {"2147483646", "2147483647", "99999999999"}) {
        preset({{"gameCounter", text}});
        launch();
        EXPECT_EQ(stored("gameCounter"), "2147483647") << text;
    }
}

struct MusicCase {
    // The two switch states preset before launch, then whether music is expected.
    bool effects, music, plays;
};
class SplashMusicTest : public SplashScreenTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SplashMusicTest, MusicStartsOnlyWithBothSwitchesOn) {
    const MusicCase c = GetParam();
    preset(switches(c.effects, c.music));
    launch();
    // Long enough to pass the one-second minimum, so silence afterwards is a real result and not
    // just an early look.
    game().wait(1.2);
    std::vector<Json> bgm = events("bgm");
    if (!c.plays) {
        EXPECT_TRUE(bgm.empty());
        return;
    }
    ASSERT_EQ(bgm.size(), 1u);
    EXPECT_EQ(bgm[0]["name"], "BgM.mp3");
    EXPECT_EQ(bgm[0]["loop"], true);
    // Started just before the hand-over.
    std::vector<Json> main = routesTo(1);
    ASSERT_EQ(main.size(), 1u);
    // Equal time stamps mean the music and the hand-over fall in the same frame.
    EXPECT_EQ(bgm[0]["t"], main[0]["t"]);
}

INSTANTIATE_TEST_SUITE_P(Switches, SplashMusicTest,
                         ::testing::Values(MusicCase{true, true, true}, MusicCase{false, true, false},
                                           MusicCase{true, false, false}, MusicCase{false, false, false}),
                         [](const auto& info) {
                             // Builds names such as EffectsOnMusicOff, since GoogleTest needs a
                             // unique name without spaces or punctuation for each case.
                             return std::string(info.param.effects ? "EffectsOn" : "EffectsOff") +
                                    (info.param.music ? "MusicOn" : "MusicOff");
                         });

// The lists are process-wide; each case puts the game's own back.
class SplashListsTest : public SplashScreenTest {
protected:
    void TearDown() override {
        SplashScreen::imageList = images_;
        SplashScreen::plistList = plists_;
        SplashScreen::bgmList = bgms_;
        SplashScreen::sfxList = sfxs_;
        SplashScreenTest::TearDown();
    }
    // Copied while the fixture is constructed, before a test body can change the lists. GoogleTest
    // builds a new fixture for each test, so TearDown must have restored them or the next copy
    // would be wrong.
    std::vector<std::string> images_ = SplashScreen::imageList, plists_ = SplashScreen::plistList,
                             bgms_ = SplashScreen::bgmList, sfxs_ = SplashScreen::sfxList;
};

TEST_F(SplashListsTest, HandsOverOnceOnTheFirstFrameAfterOneSecond) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty lists" : "the game's lists");
        if (empty) {
            SplashScreen::imageList.clear();
            SplashScreen::plistList.clear();
        } else {
            // The first pass cleared these two lists, so the saved copies go back before the
            // second launch.
            SplashScreen::imageList = images_;
            SplashScreen::plistList = plists_;
        }
        launch();
        // One and a half frames short of a second, about 0.975 s, which keeps rounding of the
        // frame times from tipping the check over the limit. On the second pass this also relies
        // on launch() starting a fresh event record.
        game().wait(1.0 - 1.5 / 60);
        EXPECT_TRUE(routesTo(1).empty()) << "handed over before one second";
        // Runs well past the hand-over so that a repeated one would be recorded too.
        game().wait(3);
        std::vector<Json> main = routesTo(1);
        ASSERT_EQ(main.size(), 1u) << "the loading step must stop before the router call";
        double t = main[0]["t"].get<double>();
        EXPECT_GE(t, 1.0 - 1e-4);
        // The hand-over may be at most one frame late, so t lies between 1.0 and about 1.0167,
        // with 1e-4 for rounding.
        EXPECT_LT(t, 1.0 + 1.0 / 60 + 1e-4);
        EXPECT_EQ(main[0]["prev"], 0);
    }
}

TEST_F(SplashListsTest, LoadsOneEntryPerFrameInListOrder) {
    // Six entries in all, so loading takes six frames: two pictures, one sheet, one music file and
    // two effects. A missing file leads the pictures and another ends the effects, to show that
    // neither stalls the queue.
    SplashScreen::imageList = {"no_such_picture.png", "play_1.png"};
    SplashScreen::plistList = {"Z_waterShowerHead.plist"};
    SplashScreen::bgmList = {"BgM.mp3"};
    SplashScreen::sfxList = {"tap.wav", "missing_effect.wav"};
    launch();
    auto& textures = pe::TextureCache::instance();
    auto& sheets = pe::SpriteFrameCache::instance();
    auto audioOps = [this] {
        std::vector<std::string> ops;
        for (const Json& e : events("audio")) ops.push_back(e["op"].get<std::string>());
        return ops;
    };
    // A missing file costs a log line and the frame; the next entry follows.
    game().frames(1);
    // Frame one went to the missing picture. The null result also needs a cache that holds no
    // play_1.png from an earlier launch.
    EXPECT_EQ(textures.getTextureForKey("play_1.png"), nullptr);
    game().frames(1);
    EXPECT_NE(textures.getTextureForKey("play_1.png"), nullptr);
    EXPECT_FALSE(sheets.isSheetLoaded("Z_waterShowerHead.plist"));
    game().frames(1);
    EXPECT_TRUE(sheets.isSheetLoaded("Z_waterShowerHead.plist"));
    EXPECT_TRUE(audioOps().empty());
    game().frames(1);
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"preload_bgm"}));
    // Frames five and six take the two effects; the missing one is still recorded as a preload.
    game().frames(2);
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"preload_bgm", "preload_sfx", "preload_sfx"}));
    // Six frames are only 0.1 s, so the one-second minimum still decides when the hand-over comes.
    game().wait(1.2);
    EXPECT_EQ(routesTo(1).size(), 1u);
}

}  // namespace
}  // namespace game_test

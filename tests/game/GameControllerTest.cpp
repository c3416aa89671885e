/*
 * Checks the controller's stored settings, random draws, calendar day and sound gating through
 * what they leave behind: texts in the store, recorded audio calls and traced events. Most tests
 * build a controller of their own, change a switch, a stored text or the clock, then compare the
 * traces with exact values. The random generator and the clock are shared by all controllers, so a
 * test sets the seed or the time before the call that uses it. Cached values such as the switches
 * and the last day are separate from the store, and several tests check both sides.
 */
#include <climits>
#include <cstdlib>
#include <set>

#include "GameControllerFixture.h"
#include "app/GameController.h"

namespace appcore_test {
namespace {

using Prefs = AppCoreTest;

// With nothing stored, each read hands back the default it was given. The cached switches are
// another matter: a new controller holds them all off, whatever the defaults say.
TEST_F(Prefs, FreshInstallReadsTheDefaults) {
    GameController c;
    EXPECT_TRUE(c.getBoolForKey("isSFXEnable", true));
    EXPECT_TRUE(c.getBoolForKey("isBGMEnable", true));
    EXPECT_TRUE(c.getBoolForKey("isVibrateEnable", true));
    EXPECT_EQ(c.getIntegerForKey("gameCounter", 0), 0);
    for (const char* key : {"mackup_psearing", "cap", "t_shirt"}) EXPECT_EQ(c.getIntegerForKey(key, 1), 1) << key;
    EXPECT_FALSE(c.isSFXEnabled() || c.isBGMEnabled() || c.isVibrateEnabled());  // until the splash loads them
}

// Each setter has two effects, the cached flag and the stored text, where the key itself is
// written before the word true or false.
TEST_F(Prefs, SwitchesCacheAndStoreTheKeyedBoolText) {
    GameController c;
    c.setSFXEnabled(false);
    c.setBGMEnabled(true);
    c.seVibrateEnabled(false);
    EXPECT_FALSE(c.isSFXEnabled());
    EXPECT_TRUE(c.isBGMEnabled());
    EXPECT_FALSE(c.isVibrateEnabled());
    EXPECT_EQ(stored("isSFXEnable"), "isSFXEnablefalse");
    EXPECT_EQ(stored("isBGMEnable"), "isBGMEnabletrue");
    EXPECT_EQ(stored("isVibrateEnable"), "isVibrateEnablefalse");
    // The defaults here are the opposite of what was stored, so a read that fell back to its
    // default would fail.
    EXPECT_FALSE(c.getBoolForKey("isSFXEnable", true));
    EXPECT_TRUE(c.getBoolForKey("isBGMEnable", false));
}

// The stored text must match exactly, including case and trailing spaces. An empty text counts as
// stored: it reads as false even though the default passed below is true.
TEST_F(Prefs, BoolReadsTrueOnlyForTheKeyFollowedByTrue) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"isSFXEnabletrue", true},   {"true", false},  // the bare word lacks the key
        {"isSFXEnableTRUE", false},  {"isSFXEnabletrue ", false}, {"isBGMEnabletrue", false},
        {"isSFXEnablefalse", false}, {"", false},      {"1", false},
    };
    GameController c;
    for (const Case& k : cases) {
        store("isSFXEnable", k.text);
        EXPECT_EQ(c.getBoolForKey("isSFXEnable", true), k.expected) << '"' << k.text << '"';
    }
}

// Leading spaces and a sign are accepted, and parsing stops at the first character that is not a
// digit, so "3.9" gives 3. Values out of range stick to the nearest limit: cutting "-4294967296"
// down to 32 bits would give 0, but INT_MIN is expected.
TEST_F(Prefs, IntParsesLeadingDecimalAndSaturatesBeyond32Bits) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},          {"  7", 7},         {"-3", -3},         {"+5", 5},
        {"12abc", 12},       {"3.9", 3},         {"abc", 0},         {"", 0},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX}, {"-4294967296", INT_MIN},
    };
    GameController c;
    for (const Case& k : cases) {
        store("gameCounter", k.text);
        // No row expects 77, so a stored text without a number must give 0 and not the default.
        // Only an absent key brings the default back.
        EXPECT_EQ(c.getIntegerForKey("gameCounter", 77), k.expected) << '"' << k.text << '"';
    }
    c.setIntegerForKey("cap", -12);
    EXPECT_EQ(stored("cap"), "-12");
    EXPECT_EQ(c.getIntegerForKey("absent", -9), -9);
}

TEST_F(Prefs, FloatAndDoubleUseSixDecimalsAndAtof) {
    GameController c;
    c.setFloatForKey("f", 0.5f);
    EXPECT_EQ(stored("f"), "0.500000");
    EXPECT_FLOAT_EQ(c.getFloatForKey("f", 9), 0.5f);
    c.setDoubleForKey("d", 1.0 / 3);
    EXPECT_EQ(stored("d"), "0.333333");
    // Storing keeps six decimals, so 1.0 / 3 comes back as exactly 0.333333 and the remaining
    // digits are lost.
    EXPECT_DOUBLE_EQ(c.getDoubleForKey("d", 9), 0.333333);

    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"1.5xyz", 1.5}, {"  -2.25", -2.25}, {"abc", 0}, {"", 0}, {"1e3", 1000}};
    // Both getters read the same text under one key, so a number may be stored as one type and
    // read as the other. As with integers, text without a number gives 0, not the default of 9.
    for (const Case& k : cases) {
        store("d", k.text);
        EXPECT_DOUBLE_EQ(c.getDoubleForKey("d", 9), k.expected) << k.text;
        EXPECT_FLOAT_EQ(c.getFloatForKey("d", 9), static_cast<float>(k.expected)) << k.text;
    }
    EXPECT_FLOAT_EQ(c.getFloatForKey("absent", 0.25f), 0.25f);
    EXPECT_DOUBLE_EQ(c.getDoubleForKey("absent", -4.5), -4.5);
}

// Outer spaces, markup characters, quotes, a line break and a letter outside ASCII must all
// survive the round trip.
TEST_F(Prefs, StringsAreStoredUnchanged) {
    GameController c;
    c.setStringForKey("s", "  a<b>&\"c\"\n é ");
    EXPECT_EQ(c.getStringForKey("s", "x"), "  a<b>&\"c\"\n é ");
    EXPECT_EQ(c.getStringForKey("absent", "fallback"), "fallback");
}

// --- random numbers ---------------------------------------------------------------

using Random = AppCoreTest;

// Gathers the distinct results of n draws. Comparing the whole set checks two things at once:
// every expected value turned up and nothing else did.
std::set<int> drawMany(int n, auto draw) {
    std::set<int> seen;
    for (int i = 0; i < n; ++i) seen.insert(draw());
    return seen;
}

// The fixed seed makes the run repeatable, and the number of draws is large enough that a missing
// value points to the range and not to chance.
TEST_F(Random, RangeIsInclusive) {
    std::srand(1);
    EXPECT_EQ(drawMany(200, [] { return GameController::getRandom(5, 5); }), (std::set<int>{5}));
    EXPECT_EQ(drawMany(2000, [] { return GameController::getRandom(1, 9); }),
              (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(drawMany(2000, [] { return GameController::getRandom(-2, 1); }), (std::set<int>{-2, -1, 0, 1}));
}

// Results are multiples of the step itself, not steps counted from the lower bound: 5 to 25 by 10
// gives 10 and 20, not 5, 15 and 25. Bounds that are not multiples are rounded inwards, on the
// negative side too.
TEST_F(Random, StepGivesMultiplesInsideTheRange) {
    std::srand(2);
    EXPECT_EQ(drawMany(3000, [] { return GameController::getRandom(0, 100, 10); }),
              (std::set<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(drawMany(500, [] { return GameController::getRandom(5, 25, 10); }), (std::set<int>{10, 20}));
    EXPECT_EQ(drawMany(500, [] { return GameController::getRandom(-25, -5, 10); }), (std::set<int>{-20, -10}));
}

TEST_F(Random, ExclusionListRedrawsAndGivesUpAfter99Draws) {
    std::srand(3);
    EXPECT_EQ(drawMany(300, [] { return GameController::getRandom(1, 3, std::vector<int>{1, 2}); }),
              (std::set<int>{3}));

    // An empty list takes the first draw.
    std::srand(4);
    // Repeats the mapping onto 1 to 9 by hand; seeding with 4 again then gives the controller the
    // same raw number.
    int first = std::rand() % 9 + 1;
    std::srand(4);
    EXPECT_EQ(GameController::getRandom(1, 9, std::vector<int>{}), first);

    // Everything excluded: -1, after exactly 99 draws from the shared generator.
    std::srand(5);
    // Skips 99 numbers and keeps the next one. After the same seed, the generator yields that
    // number again only if the failed call used up exactly 99 draws.
    for (int i = 0; i < 99; ++i) std::rand();
    int hundredth = std::rand();
    std::srand(5);
    EXPECT_EQ(GameController::getRandom(1, 3, std::vector<int>{1, 2, 3}), -1);
    EXPECT_EQ(std::rand(), hundredth);
}

// The clock has to be set before getInstance, because creating the controller takes the seed from
// it in whole seconds. Creation must also draw no number after seeding, or the two sequences would
// be out of step.
TEST_F(Random, FirstControllerSeedsFromTheClock) {
    auto t = localNoon(2026, 3, 1);
    GameController::setClock([t] { return t; });
    GameController::getInstance();
    int afterSeed = std::rand();
    std::srand(static_cast<unsigned>(std::chrono::system_clock::to_time_t(t)));
    EXPECT_EQ(afterSeed, std::rand());
}

// --- time and the last played day -------------------------------------------------

using Days = AppCoreTest;

// The last 999 microseconds are dropped; rounding would give a final 124 in place of 123.
TEST_F(Days, MillisecondsTruncateTheClocksMicroseconds) {
    auto t = std::chrono::system_clock::time_point(std::chrono::microseconds(1'767'225'600'123'999));
    GameController::setClock([t] { return t; });
    EXPECT_EQ(GameController::currentTimeMillis(), 1'767'225'600'123);
}

// Years count from 1900 and months from 0, so 15 June 2026 is 126, 5, 15. Without a stored day the
// same date one year earlier is assumed, which makes the day count as passed.
TEST_F(Days, FreshInstallCountsAsADayPassedUntilTodayIsMarked) {
    setToday(2026, 6, 15);
    GameController c;
    c.initLastDay();
    EXPECT_EQ(c.getLastYear(), 125);  // last year
    EXPECT_EQ(c.getLastMonth(), 5);
    EXPECT_EQ(c.getLastMDay(), 15);
    EXPECT_TRUE(c.isDayHasPassed());

    c.setTodayAsLastDay();
    EXPECT_FALSE(c.isDayHasPassed());
    EXPECT_EQ(stored("lastYear"), "126");
    EXPECT_EQ(stored("lastMonth"), "5");
    EXPECT_EQ(stored("lastMDay"), "15");

    // A later launch reads the stored day back.
    GameController later;
    later.initLastDay();
    EXPECT_EQ(later.getLastYear(), 126);
    EXPECT_FALSE(later.isDayHasPassed());
}

// Dates compare by year, then month, then day. From 31 December 2026 to 1 January 2027 both month
// and day shrink, yet the day has passed. A clock set back never counts as a passed day.
TEST_F(Days, PassesOnTheNextCalendarDayAcrossMonthsAndYears) {
    struct Case {
        int y1, m1, d1;  // marked as the last day
        int y2, m2, d2;  // today
        bool passed;
    } cases[] = {
        {2026, 12, 31, 2027, 1, 1, true},  {2026, 1, 31, 2026, 2, 1, true},  {2026, 2, 28, 2026, 3, 1, true},
        {2026, 6, 15, 2026, 6, 16, true},  {2026, 6, 15, 2026, 6, 15, false}, {2027, 1, 1, 2026, 12, 31, false},
        {2026, 7, 1, 2026, 6, 30, false},  {2026, 6, 30, 2026, 7, 1, true},
    };
    for (const Case& k : cases) {
        setToday(k.y1, k.m1, k.d1);
        GameController c;
        // Marks the first date while the clock still shows it; the clock moves on only afterwards.
        c.setTodayAsLastDay();
        setToday(k.y2, k.m2, k.d2);
        EXPECT_EQ(c.isDayHasPassed(), k.passed)
            << k.y1 << '-' << k.m1 << '-' << k.d1 << " -> " << k.y2 << '-' << k.m2 << '-' << k.d2;
    }
}

// --- sound --------------------------------------------------------------------------

using Sound = AppCoreTest;

// Reduces the calls to their operation names, for tests that check the order without spelling out
// ids and gains.
std::vector<std::string> ops(const std::vector<pe::AudioCall>& calls) {
    std::vector<std::string> out;
    for (const pe::AudioCall& c : calls) out.push_back(c.op);
    return out;
}

TEST_F(Sound, SwitchesGatePlayButNotStop) {
    GameController c;
    c.setSFXEnabled(false);
    c.setBGMEnabled(false);
    c.playSFX("tap.wav");
    c.playBGM("BgM.mp3", true);
    c.pauseSounds();
    c.resumeSounds();
    EXPECT_TRUE(audioCalls().empty());
    // Stopping goes through even with both switches off, music first and effects second.
    c.stopSounds();
    EXPECT_EQ(audioCalls(), (std::vector<pe::AudioCall>{{"stop_bgm"}, {"stop_sfx"}}));
}

TEST_F(Sound, EnabledSwitchesPlayWithFixedEffectParameters) {
    GameController c;
    c.setSFXEnabled(true);
    c.setBGMEnabled(true);
    c.playSFX("tap.wav");
    c.playBGM("BgM.mp3", true);
    // A second track starts without a stop call for the first.
    c.playBGM("other.mp3", false);
    EXPECT_EQ(audioCalls(), (std::vector<pe::AudioCall>{{"play_sfx", "tap.wav", false, 1.0f, 0.0f, 1.0f},
                                                        {"play_bgm", "BgM.mp3", true},
                                                        {"play_bgm", "other.mp3", false}}));
}

// Each switch governs only its own half. The four expected calls also show that flipping a switch
// sends no audio call by itself here.
TEST_F(Sound, PauseAndResumeFollowEachSwitch) {
    GameController c;
    c.setBGMEnabled(true);
    c.setSFXEnabled(false);
    c.pauseSounds();
    c.resumeSounds();
    c.setBGMEnabled(false);
    c.setSFXEnabled(true);
    c.pauseSounds();
    c.resumeSounds();
    EXPECT_EQ(audioCalls(),
              (std::vector<pe::AudioCall>{{"pause_bgm"}, {"resume_bgm"}, {"pause_sfx"}, {"resume_sfx"}}));
}

TEST_F(Sound, VibrationIsGatedByItsSwitch) {
    GameController* c = GameController::getInstance();
    c->seVibrateEnabled(false);
    c->doVibrate();
    EXPECT_TRUE(eventsOf("host").empty());
    c->seVibrateEnabled(true);
    c->doVibrate();
    auto host = eventsOf("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["call"], "doVibrate");
}

// --- the game's own sounds and the volumes -------------------------------------------

TEST_F(Sound, OwnSoundsAreSilencedByTheEffectsSwitchAndTracedAsFeelOnly) {
    GameController c;
    c.setSFXEnabled(false);
    c.playFeel("giggle_girl.wav");
    c.startWorking("work_water.wav");
    c.stopWorking();
    EXPECT_TRUE(audioCalls().empty());
    EXPECT_TRUE(eventsOf("feel").empty());
    // A refused start must leave no name behind, or the controller would take a silent loop for a
    // running one.
    EXPECT_EQ(c.workingSound(), "");

    c.setSFXEnabled(true);
    c.playFeel("giggle_girl.wav");
    c.startWorking("work_water.wav");
    c.stopWorking();
    std::vector<std::pair<std::string, std::string>> feel;
    for (const auto& e : eventsOf("feel")) feel.emplace_back(e["name"], e["op"]);
    EXPECT_EQ(feel, (std::vector<std::pair<std::string, std::string>>{
                        {"giggle_girl.wav", "play"}, {"work_water.wav", "start"}, {"work_water.wav", "stop"}}));
    // Both kinds of own sound go out as the same operation and differ only in the loop flag.
    // Stopping the loop is a fade, not a cut.
    EXPECT_EQ(ops(audioCalls()), (std::vector<std::string>{"start_sound", "start_sound", "fade_sound"}));
    EXPECT_FALSE(audioCalls()[0].loop);
    EXPECT_TRUE(audioCalls()[1].loop);
    EXPECT_FLOAT_EQ(audioCalls()[2].seconds, GameController::kWorkingFade);
}

// Starting the name already running sends nothing. Another name fades the old loop by its id
// before the new one starts, so the calls run start, fade, start, and switching effects off adds
// the last fade.
TEST_F(Sound, OneWorkingLoopAtATimeAndItStopsWithTheSwitch) {
    GameController c;
    c.setSFXEnabled(true);
    c.startWorking("work_squish.wav");
    c.startWorking("work_squish.wav");  // the same goes on
    c.startWorking("work_rub.wav");     // another: the first fades first
    ASSERT_EQ(ops(audioCalls()), (std::vector<std::string>{"start_sound", "fade_sound", "start_sound"}));
    EXPECT_EQ(audioCalls()[1].id, audioCalls()[0].id);
    EXPECT_EQ(c.workingSound(), "work_rub.wav");
    c.setSFXEnabled(false);
    EXPECT_EQ(audioCalls().back().op, "fade_sound") << "switching effects off silences the loop";
    EXPECT_EQ(audioCalls().back().id, audioCalls()[2].id);
    EXPECT_EQ(c.workingSound(), "");
    c.stopWorking();
    EXPECT_EQ(audioCalls().size(), 4u) << "nothing left to stop";
}

TEST_F(Sound, TheMusicDipsUnderAVoiceAndTheOwnSoundsPlayAtTheEffectsLevel) {
    GameController c;
    c.setSFXEnabled(true);
    c.grownUps().setLevel(SoundKind::Effects, 2);
    c.playSFX("tap.wav");
    c.playSFX("amazing.mp3");
    c.playFeel("boing.wav");
    // The tap brings no dip; only the voice does, and its dip follows the call that plays it.
    ASSERT_EQ(ops(audioCalls()), (std::vector<std::string>{"play_sfx", "play_sfx", "duck_music", "start_sound"}));
    EXPECT_NE(audioCalls()[2].id, 0u);
    EXPECT_FLOAT_EQ(audioCalls()[2].gain, GameController::kMusicUnderVoice) << "the dip, under the voice";
    EXPECT_FLOAT_EQ(audioCalls()[3].gain, audioCalls()[0].gain) << "the game's own sounds are effects";
    EXPECT_LT(audioCalls()[3].gain, 1.0f);
    // The effects switch is still on here, so the level alone silences both calls, and the refused
    // loop again leaves no name.
    c.grownUps().setLevel(SoundKind::Effects, 0);
    c.playFeel("boing.wav");
    c.startWorking("work_rub.wav");
    EXPECT_EQ(audioCalls().size(), 4u) << "level 0 plays nothing";
    EXPECT_TRUE(c.workingSound().empty());
}

}  // namespace
}  // namespace appcore_test

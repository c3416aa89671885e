// The grown-ups' gate before every way out of the game: rate, share and the
// privacy page open it; the right answer typed on its keys leaves exactly as
// the game did without it, anything else leaves nothing, nothing under the
// panel reacts while it is open, and random taps almost never get through.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GateAnswers.h"
#include "ScreenFixture.h"
#include "support/BrowserFrames.h"
#include "support/ScreenFrame.h"
#include "app/AppSettings.h"
#include "app/GameController.h"
#include "engine/io/Assets.h"
#include "overlays/GateWords.h"
#include "overlays/ParentalGate.h"

namespace game_test {
namespace {

// Presses each way out of the game and checks, from the event log and the "gate" entry of the
// screen's state, that a gate opens first and what each answer then lets through. The ways out are
// rows of kExits, and the GateExits tests run once per row with the settings panel already open.
// Events are cleared between opening the gate and answering it, so the two are judged apart. Three
// further tests cover touches under the panel, the random numbers, and a pack whose settings turn
// the gate off.
constexpr float W = 768, H = 1024;
constexpr int kRateTag = 2, kShareTag = 3;

class GateTest : public ScreenTest {
public:
    Json item(const std::function<bool(const Json&)>& match) {
        for (const Json& n : allNodes())
            if (n["kind"] == "item" && match(n)) return n;
        ADD_FAILURE() << "no such item";
        return Json::object();
    }
    void tapTag(int tag) { game().tap(at(item([tag](const Json& n) { return n["tag"] == tag; }))); }
    void tapPrivacy() { game().tap(at(item([](const Json& n) { return n.value("text", "") == "Privacy Policy"; }))); }
    void openSettingsPanel() {
        tapTag(0);
        game().wait(1.6);
    }
    // What left the game (or tried to) since the last clearEvents, in order.
    std::vector<std::string> exits() {
        std::vector<std::string> out;
        for (const Json& e : game().events()) {
            if (e["ev"] == "host") out.push_back("host:" + e["call"].get<std::string>());
            if (e["ev"] == "url") out.push_back("url:" + e["url"].get<std::string>());
        }
        return out;
    }
    std::vector<std::string> gateOps() {
        std::vector<std::string> ops;
        for (const Json& e : events("gate")) ops.push_back(e["op"]);
        return ops;
    }
    Json gateState() { return state().value("gate", Json()); }
    void settle() { game().wait(0.3); }
    void typeAnswer(bool right) {
        std::vector<Json> keys = gateAnswerKeys(dump(), right);
        ASSERT_EQ(keys.size(), 2u) << "no gate with its keys open";
        for (const Json& key : keys) game().tap(at(key));
    }
    // A fresh game with `options`, its settings panel open and rate pressed;
    // the gate's state.
    Json startAndPressRate(pe::HeadlessOptions options) {
        startGame(options);
        game().wait(1.7);
        openSettingsPanel();
        tapTag(kRateTag);
        return gateState();
    }
    std::string questionShown() {
        for (const Json& n : allNodes())
            if (n["kind"] == "label" && n.value("text", "").find('?') != std::string::npos) return n["text"];
        return "";
    }

    // Starts the game on a copy of the asset pack: every file linked but
    // those in `replaced`, written with the text given ("" leaves it out).
    void startOnPack(const std::map<std::string, std::string>& replaced, pe::HeadlessOptions options = {}) {
        if (pack_.empty()) {
            projectPack_ = pe::assetRoot();
            pack_ = std::filesystem::temp_directory_path() / ("pimbrella-gate-pack-" + std::to_string(getpid()));
        }
        std::filesystem::remove_all(pack_);
        std::filesystem::create_directories(pack_);
        for (const auto& entry : std::filesystem::directory_iterator(projectPack_))
            if (!replaced.count(entry.path().filename().string()))
                std::filesystem::create_symlink(entry.path(), pack_ / entry.path().filename());
        for (const auto& [name, text] : replaced)
            if (!text.empty()) std::ofstream(pack_ / name, std::ios::binary) << text;
        options.assets = pack_;
        startGame(options);
        game().wait(1.7);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        if (pack_.empty()) return;
        pe::setAssetRoot(projectPack_);
        reloadAppSettings();
        std::filesystem::remove_all(pack_);
    }

private:
    std::filesystem::path pack_, projectPack_;
};

// --- one row per way out ------------------------------------------------------------

struct Exit {
    const char* action;                   // as the gate traces it
    std::function<void(GateTest&)> press;
    std::vector<std::string> sounds;      // what the game played when pressed
    // Where it went, as "host:CALL" and "url:ADDRESS", in order.
    std::function<std::vector<std::string>()> went;
    // The start of the note the grown-up then reads on the screen (headless
    // has no store page, share sheet, clipboard or browser).
    std::vector<std::string> notes;
};

// Failures name the way out rather than the row's bytes.
void PrintTo(const Exit& e, std::ostream* os) { *os << e.action; }

// Declared ahead because the table needs the names; the bodies follow the fixture.
void pressRate(GateTest& t);
void pressShare(GateTest& t);
void pressPrivacy(GateTest& t);

const Exit kExits[] = {
    // The project sets no store address: the desktop opens nothing and says so in a note.
    {"rate", pressRate, {"tap.wav"}, [] { return std::vector<std::string>{"host:openAppStore"}; },
     {"Pimbrella is not in an app store yet"}},
    {"share", pressShare, {"tap.wav"}, [] { return std::vector<std::string>{"host:showShareContent"}; },
     {"To share Pimbrella, send this: Spa day", "Copied to the clipboard: Spa day"}},
    {"privacy", pressPrivacy, {}, [] { return std::vector<std::string>{"url:" + appSettings().privacyPolicyUrl}; },
     {}},
};

class GateExits : public GateTest, public ::testing::WithParamInterface<Exit> {
protected:
    void SetUp() override {
        GateTest::SetUp();
        launchToMainScreen();
        openSettingsPanel();
    }
    void press() {
        GetParam().press(*this);
        // Gives the panel time to pop up, so that its answers can be tapped where the dump shows
        // them.
        settle();
    }
};

void pressRate(GateTest& t) { t.tapTag(kRateTag); }
void pressShare(GateTest& t) { t.tapTag(kShareTag); }
void pressPrivacy(GateTest& t) { t.tapPrivacy(); }

TEST_P(GateExits, OpensTheGateInsteadOfLeaving) {
    game().clearEvents();
    press();
    EXPECT_TRUE(exits().empty());
    EXPECT_EQ(sfxNames(), GetParam().sounds) << "the button sounds as it is pressed";
    std::vector<Json> shows = events("gate");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["op"], "show");
    EXPECT_EQ(shows[0]["action"], GetParam().action);

    Json gate = gateState();
    ASSERT_TRUE(gate.is_object());
    const int a = gate["a"], b = gate["b"];
    EXPECT_TRUE(a >= 3 && a <= 9 && b >= 3 && b <= 9 && a * b >= 10) << a << " x " << b;
    EXPECT_EQ(questionShown(), gateQuestion("en", a, b));
    Json shown = dump();
    for (int digit = 0; digit <= 9; ++digit) EXPECT_TRUE(gateKey(shown, digit)) << "a key for " << digit;
}

TEST_P(GateExits, TheRightAnswerLeavesAsTheGameDidBefore) {
    game().clearEvents();
    press();
    std::vector<Json> keys = gateAnswerKeys(dump(), true);
    ASSERT_EQ(keys.size(), 2u);
    game().tap(at(keys[0]));
    EXPECT_TRUE(exits().empty()) << "one digit decides nothing";
    EXPECT_EQ(gateOps(), std::vector<std::string>{"show"});
    game().tap(at(keys[1]));
    EXPECT_EQ(gateOps(), (std::vector<std::string>{"show", "pass"}));
    EXPECT_EQ(sfxNames(), GetParam().sounds) << "as the game sounded without the gate";
    EXPECT_EQ(exits(), GetParam().went());
    settle();
    EXPECT_TRUE(gateState().is_null()) << "the gate has closed";
    EXPECT_FALSE(gateKey(dump(), 5));
    if (GetParam().notes.empty()) {  // the page's words in the corner instead
        EXPECT_EQ(state()["corner"]["page"], "privacy");
        return;
    }
    const std::string note = state().value("note", "");
    std::vector<Json> traced = events("note");
    ASSERT_EQ(traced.size(), 1u) << "one note on the screen";
    EXPECT_EQ(traced[0]["text"], note);
    bool expected = false;
    for (const std::string& start : GetParam().notes) expected |= note.rfind(start, 0) == 0;
    EXPECT_TRUE(expected) << note;
}

// A wrong answer says no gently and rests the gate; the close button and the
// back key only close it.
TEST_P(GateExits, EveryOtherEndLeavesNothing) {
    enum class Way { Wrong, Close, Back };
    for (Way way : {Way::Wrong, Way::Close, Way::Back}) {
        SCOPED_TRACE(static_cast<int>(way));
        press();
        game().clearEvents();
        if (way == Way::Wrong) typeAnswer(false);
        else if (way == Way::Close) game().tap(at(node("gate_close_btn.png")));
        else game().keyBack();
        const char* op = way == Way::Wrong ? "fail" : "close";
        EXPECT_EQ(gateOps(), std::vector<std::string>{op});
        EXPECT_TRUE(gateState().is_null());
        if (way == Way::Wrong) {
            EXPECT_EQ(sfxNames(), std::vector<std::string>{"no.mp3"});
            EXPECT_TRUE(findNode("gate_not_now.png")) << "a picture says so";
            EXPECT_FALSE(gateKey(dump(), 5)) << "in place of the keys";
        } else {
            EXPECT_TRUE(sfxNames().empty());
        }
        game().wait(ParentalGate::kRestSeconds);
        EXPECT_EQ(gateOps(), std::vector<std::string>{op}) << "one end per show";
        EXPECT_TRUE(exits().empty());
        EXPECT_FALSE(findNode("gate_panel.png")) << "the panel has gone";
        EXPECT_EQ(state()["panel"], "open") << "the screen under the gate is as it was";
    }
}

// Asked again while it rests, the gate says "not now" again (picture and
// sound) and opens nothing.
TEST_P(GateExits, AfterAWrongAnswerTheGateRestsAWhile) {
    press();
    typeAnswer(false);
    game().wait(1.5);  // the panel has gone
    game().clearEvents();
    // Asked again 1.5, 1.9 and 2.3 s after the answer.
    for (int again = 0; again < 3; ++again) {
        if (again > 0) game().wait(0.4);
        game().clearEvents();
        press();
        EXPECT_TRUE(events("gate").empty()) << "asked again, time " << again;
        std::vector<Json> rests = events("rest");
        ASSERT_EQ(rests.size(), 1u) << "asked again, time " << again;
        EXPECT_EQ(rests[0]["action"], GetParam().action);
        EXPECT_EQ(sfxNames().back(), "no.mp3");
        EXPECT_EQ(nodes("gate_not_now.png").size(), 1u) << "shown once, not piled up";
    }
    EXPECT_TRUE(exits().empty());
    game().wait(0.5);
    game().clearEvents();
    press();
    EXPECT_EQ(gateOps(), std::vector<std::string>{"show"}) << "open again once the rest is over";
    EXPECT_TRUE(events("rest").empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GateExits, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.action); });

// --- the panel over the screen -----------------------------------------------------------

// A browser's frame times (0.1 ms stamps, float sums) left the closed panel
// on the main screen now and then, a fifth of its size, until the screen
// changed; the main screen's fade could stop short of its end the same way.
TEST_F(GateTest, ThePanelAndTheFadeEndWhateverTheFrameTimes) {
    launchToMainScreen();
    openSettingsPanel();
    auto browserSecond = [&](int phase) {
        for (float dt : test_support::browserFrames(60, phase * 0.41, 60)) game().frameOf(dt);
    };
    for (int phase = 0; phase < 40; ++phase) {
        SCOPED_TRACE(phase);
        tapTag(kRateTag);
        ASSERT_FALSE(gateState().is_null()) << "the gate opened";
        game().keyBack();
        browserSecond(phase);
        EXPECT_FALSE(findNode("gate_panel.png")) << "the closed panel stayed";
    }
    for (int phase = 0; phase < 100; ++phase) {
        SCOPED_TRACE(phase);
        game().route(1);
        browserSecond(phase);
        EXPECT_EQ(dump()["scene"], "MainScreen") << "the fade did not end";
    }
}

TEST_F(GateTest, TouchesAndKeysUnderThePanelDoNothing) {
    launchToMainScreen();
    openSettingsPanel();
    tapTag(kRateTag);
    settle();
    Json shown = dump();
    game().clearEvents();
    // The play sprite, the settings button, the privacy label and a gap on the panel.
    Json play;
    for (const Json& n : shown["nodes"])
        if (n["kind"] == "sprite" && n["z"] == 10) play = n;
    ASSERT_TRUE(play.is_object());
    for (pe::Vec2 p : {at(play), pe::Vec2{W - 100, H / 2 - 330}, pe::Vec2{W - 65, H - 20}, pe::Vec2{W / 2, H / 2 + 10}})
        game().tap(p);
    game().drag({W / 2, 200}, {W / 2, 800}, 5);
    game().keyMenu();
    settle();
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_TRUE(sfxNames().empty());
    EXPECT_TRUE(events("gate").empty());
    EXPECT_EQ(state()["panel"], "open");
    EXPECT_EQ(gateState(), shown["state"]["gate"]) << "the same question is still asked";
}

// In a turned window the gate dims the whole window, the room beside the
// main screen as much as the screen itself.
TEST_F(GateTest, InALandscapeWindowTheDimmerCoversTheWholeWindow) {
    pe::HeadlessOptions options;
    options.store = storeFile();
    options.render = true;
    options.screen = {1080, 1920};
    startGame(options);
    game().wait(1.7);
    game().resize({1920, 1080});
    openSettingsPanel();
    const Frame before = shootFrame(game(), storeFile().parent_path(), "before");
    if (before.pixels.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    tapPrivacy();
    game().wait(0.5);
    const Frame dimmed = shootFrame(game(), storeFile().parent_path(), "dimmed");
    ASSERT_EQ(dimmed.w, 1920);
    auto brightness = [](uint32_t px) { return (px & 255) + ((px >> 8) & 255) + ((px >> 16) & 255); };
    // The room at the left and right edges, and the scene's own top left corner.
    for (auto [x, y] : {std::pair{60, 540}, std::pair{1860, 540}, std::pair{700, 40}}) {
        const uint32_t was = before.at(x, y), now = dimmed.at(x, y);
        EXPECT_LT(brightness(now) * 10, brightness(was) * 8) << "pixel " << x << "," << y << " is dimmed";
    }
}

TEST_F(GateTest, LeavingTheScreenUnderTheGateEndsItOnce) {
    enum class When { Open, SayingNo };
    for (When when : {When::Open, When::SayingNo}) {
        SCOPED_TRACE(static_cast<int>(when));
        launchToMainScreen();
        openSettingsPanel();
        tapTag(kRateTag);
        settle();
        if (when == When::SayingNo) typeAnswer(false);
        game().route(2);
        game().wait(1.0);
        game().route(1);
        game().wait(1.0);
        EXPECT_EQ(gateOps(), (std::vector<std::string>{"show", when == When::Open ? "close" : "fail"}));
    }
}

TEST_F(GateTest, TheSameSeedAsksTheSameQuestion) {
    auto question = [this](unsigned seed) {
        pe::HeadlessOptions options;
        options.seed = seed;
        return startAndPressRate(options).dump();
    };
    std::set<std::string> asked;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::string first = question(seed);
        EXPECT_EQ(question(seed), first) << "seed " << seed;
        asked.insert(first);
    }
    EXPECT_GE(asked.size(), 4u) << "the seed chooses the question";
}

// A child tapping at random: anywhere on the panel, or on the keys alone.
// Each gate is opened, tapped until it ends, and waited out.
TEST_F(GateTest, RandomTapsAlmostNeverPass) {
    // A seeded game asks the same 300 questions every run, so the count below
    // is a fixed sample, not a chance that fails one run in twenty.
    pe::HeadlessOptions options;
    options.seed = 30;
    startGame(options);
    game().wait(1.0 + 0.5 + 0.2);
    openSettingsPanel();
    std::mt19937 taps(30);
    constexpr int kGates = 150;
    for (bool keysOnly : {false, true}) {
        int passed = 0, ended = 0;
        for (int gate = 0; gate < kGates; ++gate) {
            game().clearEvents();
            tapTag(kRateTag);
            settle();
            Json shown = dump();
            ASSERT_TRUE(gateState().is_object()) << "gate " << gate;
            std::vector<pe::Vec2> keys;
            for (int digit = 0; digit <= 9; ++digit) keys.push_back(at(*gateKey(shown, digit)));
            std::uniform_real_distribution<float> x(W / 2 - 320, W / 2 + 320), y(H / 2 - 250, H / 2 + 250);
            while (gateOps().size() < 2) {
                game().tap(keysOnly ? keys[taps() % keys.size()] : pe::Vec2{x(taps), y(taps)});
                game().frames(2);
            }
            ended++;
            if (gateOps()[1] == "pass") passed++;
            // Each gate as the first after a right answer: the odds of one gate.
            GameController* gc = GameController::getInstance();
            gc->forgetGateWrongAnswers();
            gc->shutGateUntil(0);
            game().wait(1.5);  // the "not now" panel has gone
        }
        EXPECT_EQ(ended, kGates);
        // One in a hundred is 1.5 of 150, and five or more come by chance
        // under 2 % of the time; a choice of four answers passes about 37.
        EXPECT_LE(passed, 4) << (keysOnly ? "keys only" : "anywhere on the panel");
    }
}

// Wrong answers in a row rest the gate longer each time, so that a child
// hammering the keys for ten minutes answers a handful of gates, not a
// hundred (bench/gate_hammer.py measures the odds); a right answer forgets
// them, and a close neither counts nor rests.
TEST_F(GateTest, WrongAnswersInARowRestItLongerUntilARightOne) {
    launchToMainScreen();
    openSettingsPanel();
    auto answer = [this](bool right) {
        game().clearEvents();
        tapTag(kRateTag);
        settle();
        ASSERT_EQ(gateOps(), std::vector<std::string>{"show"});
        typeAnswer(right);
    };
    // Shut just before the rest is over, open just after it (and closed
    // again: a close neither counts nor rests).
    auto restsFor = [this](float seconds) {
        game().wait(seconds - 0.3);
        game().clearEvents();
        tapTag(kRateTag);
        EXPECT_TRUE(events("gate").empty()) << "still resting";
        EXPECT_EQ(events("rest").size(), 1u);
        game().wait(0.4);
        game().clearEvents();
        tapTag(kRateTag);
        EXPECT_EQ(gateOps(), std::vector<std::string>{"show"}) << "open again";
        game().keyBack();
        settle();
    };
    const float rests[] = {3, 10, 60, 600, 600};
    for (int wrong = 1; wrong <= 5; ++wrong) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(ParentalGate::restSeconds(wrong), rests[wrong - 1]);
        answer(false);
        restsFor(rests[wrong - 1]);
    }
    answer(true);
    settle();
    answer(false);
    restsFor(ParentalGate::kRestSeconds);  // the rests start again
}

TEST_F(GateTest, SwitchedOffInTheSettingsEveryWayOutLeavesAtOnce) {
    std::ifstream in(pe::assetRoot() / "app-settings.plist");
    std::string settings((std::istreambuf_iterator<char>(in)), {});
    const std::string on = "<key>parentalGate</key>\n    <true/>";
    ASSERT_NE(settings.find(on), std::string::npos);
    settings.replace(settings.find(on), on.size(), "<key>parentalGate</key>\n    <false/>");
    startOnPack({{"app-settings.plist", settings}});
    openSettingsPanel();
    game().clearEvents();
    tapTag(kRateTag);
    tapTag(kShareTag);
    tapPrivacy();
    EXPECT_TRUE(events("gate").empty());
    std::vector<std::string> expected;
    for (const Exit& e : kExits)
        for (const std::string& w : e.went()) expected.push_back(w);
    EXPECT_EQ(exits(), expected);
    EXPECT_EQ(sfxNames(), (std::vector<std::string>{"tap.wav", "tap.wav"}));
}

// Without readable pictures the gate would have keys of no size and take
// every touch for ever: it stays shut instead, and so does the way out.
TEST_F(GateTest, WithoutItsPicturesTheGateStaysShut) {
    const std::map<std::string, std::string> packs[] = {
        {{"gate_panel.png", ""}, {"gate_answer_btn.png", ""}, {"gate_close_btn.png", ""}, {"gate_not_now.png", ""}},
        {{"gate_answer_btn.png", "not a picture"}},
        {{"gate_not_now.png", ""}},
    };
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.begin()->first);
        startOnPack(pack);
        openSettingsPanel();
        game().clearEvents();
        tapTag(kRateTag);
        settle();
        EXPECT_TRUE(events("gate").empty());
        EXPECT_TRUE(exits().empty());
        EXPECT_EQ(sfxNames(), std::vector<std::string>{"tap.wav"});
        int lines = 0;
        for (const Json& e : events("log")) lines += e["text"].get<std::string>().rfind("gate:", 0) == 0;
        EXPECT_EQ(lines, 1) << "one line says why";
        tapTag(0);  // the screen answers as before
        settle();
        EXPECT_EQ(state()["panel"], "closed");
    }
}

// --- the question's language ------------------------------------------------------------

TEST(GateWords, AskInTheSystemsLanguageOrInEnglish) {
    struct Case {
        const char* language;
        int a, b;
        const char* question;
    };
    const Case cases[] = {
        {"en", 7, 4, "Grown-ups only: what is seven times four?"},
        {"fr", 3, 9, "Réservé aux adultes : combien font trois fois neuf ?"},
        {"de", 5, 8, "Nur für Erwachsene: Wie viel ist fünf mal acht?"},
        {"pl", 5, 6, "Tylko dla dorosłych: ile to jest pięć razy sześć?"},
        {"cs", 4, 3, "Jen pro dospělé: kolik je čtyři krát tři?"},
        {"nn", 8, 9, "Bare for voksne: hva er åtte ganger ni?"},
        {"ja", 6, 7, "Grown-ups only: what is six times seven?"},  // a script the font lacks
        {"", 9, 9, "Grown-ups only: what is nine times nine?"},
    };
    for (const Case& c : cases) EXPECT_EQ(gateQuestion(c.language, c.a, c.b), c.question) << c.language;
}

TEST_F(GateTest, TheSessionsLanguageAndNeverTheMachines) {
    const char* machine = std::getenv("LANG");
    const std::string saved = machine ? machine : "";
    setenv("LANG", "fr_FR.UTF-8", 1);
    for (const char* language : {"", "de"}) {
        pe::HeadlessOptions options;
        options.language = language;
        Json gate = startAndPressRate(options);
        ASSERT_TRUE(gate.is_object());
        EXPECT_EQ(questionShown(), gateQuestion(*language ? "de" : "en", gate["a"], gate["b"])) << language;
    }
    if (machine) setenv("LANG", saved.c_str(), 1);
    else unsetenv("LANG");
}

}  // namespace
}  // namespace game_test

// The grown-ups' gate before every way out of the game: rate, share and the
// privacy page open it; the right answer leaves exactly as the game did
// without it, a wrong answer or the close button does nothing else, and
// nothing under the panel reacts while it is open.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GateAnswers.h"
#include "ScreenFixture.h"
#include "app/AppSettings.h"
#include "engine/io/Assets.h"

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

// Its helpers are public because the free press functions in the table reach them through a
// GateTest reference.
class GateTest : public ScreenTest {
public:
    Json item(const std::function<bool(const Json&)>& match) {
        for (const Json& n : allNodes())
            if (n["kind"] == "item" && match(n)) return n;
        ADD_FAILURE() << "no such item";
        return Json::object();
    }
    void tapTag(int tag) { game().tap(at(item([tag](const Json& n) { return n["tag"] == tag; }))); }
    // value() gives an empty string for items without a text, so they simply fail to match.
    void tapPrivacy() { game().tap(at(item([](const Json& n) { return n.value("text", "") == "Privacy Policy"; }))); }
    void openSettingsPanel() {
        tapTag(0);
        game().wait(1.6);
    }
    // What left the game (or tried to) since the last clearEvents, in order.
    std::vector<std::string> exits() {
        // Both kinds go into one list, so their order relative to each other is checked as well.
        // Rate leaves two entries: the host call, then the address it opens.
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
    // Null when the state has no gate entry, which the tests read as "closed".
    Json gateState() { return state().value("gate", Json()); }
    void settle() { game().wait(0.3); }
};

// --- one row per way out ------------------------------------------------------------

struct Exit {
    const char* action;                   // as the gate traces it
    std::function<void(GateTest&)> press;
    std::vector<std::string> sounds;      // what the game played when leaving
    // Where it went, as "host:CALL" and "url:ADDRESS", in order.
    std::function<std::vector<std::string>()> went;
};

// Declared ahead because the table needs the names; the bodies follow the fixture.
void pressRate(GateTest& t);
void pressShare(GateTest& t);
void pressPrivacy(GateTest& t);

// The addresses sit inside lambdas, so appSettings() is read when a test runs and not while this
// table is being built before main.
const Exit kExits[] = {
    // The desktop serves the store page by opening its address.
    {"rate", pressRate, {"tap.wav"}, [] { return std::vector<std::string>{"host:openAppStore", "url:" + appSettings().rateUrl}; }},
    {"share", pressShare, {"tap.wav"}, [] { return std::vector<std::string>{"host:showShareContent"}; }},
    {"privacy", pressPrivacy, {}, [] { return std::vector<std::string>{"url:" + appSettings().privacyPolicyUrl}; }},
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
    EXPECT_TRUE(sfxNames().empty());
    std::vector<Json> shows = events("gate");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["op"], "show");
    EXPECT_EQ(shows[0]["action"], GetParam().action);

    Json gate = gateState();
    ASSERT_TRUE(gate.is_object());
    const int a = gate["a"], b = gate["b"];
    // With both factors from 3 to 9 the right answer lies between 9 and 81.
    EXPECT_TRUE(a >= 3 && a <= 9 && b >= 3 && b <= 9) << a << " x " << b;
    // A set drops repeats: labels 12, 15, 12 and 20 would leave three numbers and fail the count
    // of four.
    std::set<std::string> numbers;
    for (const Json& label : gateAnswerLabels(dump())) numbers.insert(label["text"].get<std::string>());
    EXPECT_EQ(numbers.size(), 4u) << "four different answers";
    EXPECT_TRUE(numbers.count(std::to_string(a * b)));
}

TEST_P(GateExits, TheRightAnswerLeavesAsTheGameDidBefore) {
    press();
    std::optional<Json> right = gateAnswer(dump(), true);
    ASSERT_TRUE(right);
    // Removes the "show" event, leaving "pass" as the one gate event expected after the tap.
    game().clearEvents();
    game().tap(at(*right));
    EXPECT_EQ(gateOps(), std::vector<std::string>{"pass"});
    EXPECT_EQ(sfxNames(), GetParam().sounds);
    // Checked before any settling: the exit belongs to the answer itself and does not wait for the
    // panel to close.
    EXPECT_EQ(exits(), GetParam().went());
    settle();
    EXPECT_TRUE(gateState().is_null()) << "the gate has closed";
    EXPECT_TRUE(gateAnswerLabels(dump()).empty());
}

TEST_P(GateExits, AWrongAnswerOrTheCloseButtonOnlyCloses) {
    enum class Way { Wrong, Close };
    // Both ways run in one launch, so the second round also shows that a gate closed by a wrong
    // answer can be opened again.
    for (Way way : {Way::Wrong, Way::Close}) {
        press();
        Json shown = dump();
        game().clearEvents();
        if (way == Way::Wrong) {
            std::optional<Json> wrong = gateAnswer(shown, false);
            ASSERT_TRUE(wrong);
            game().tap(at(*wrong));
        } else {
            game().tap(at(node("gate_close_btn.png")));
        }
        settle();
        EXPECT_EQ(gateOps(), std::vector<std::string>{way == Way::Wrong ? "fail" : "close"});
        EXPECT_TRUE(exits().empty());
        EXPECT_TRUE(sfxNames().empty());
        EXPECT_TRUE(gateState().is_null());
        // The settings panel has to stay open, or the next press would miss its item.
        EXPECT_EQ(state()["panel"], "open") << "the screen under the gate is as it was";
    }
    // The way out still opens a fresh gate afterwards.
    game().clearEvents();
    press();
    EXPECT_EQ(gateOps(), std::vector<std::string>{"show"});
}

INSTANTIATE_TEST_SUITE_P(Table, GateExits, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.action); });

// --- the panel over the screen -----------------------------------------------------------

TEST_F(GateTest, TouchesUnderThePanelDoNothing) {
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
    // The fixed points come to (668, 182) for the settings button, (703, 1004) for the privacy
    // label and (384, 522) for the gap.
    for (pe::Vec2 p : {at(play), pe::Vec2{W - 100, H / 2 - 330}, pe::Vec2{W - 65, H - 20}, pe::Vec2{W / 2, H / 2 + 10}})
        game().tap(p);
    game().drag({W / 2, 200}, {W / 2, 800}, 5);
    settle();
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_TRUE(exits().empty());
    EXPECT_TRUE(sfxNames().empty());
    // No gate event at all means that none of these touches counted as an answer or as closing.
    EXPECT_TRUE(events("gate").empty());
    EXPECT_EQ(state()["panel"], "open");
    // Compares the whole gate entry with the one dumped before the touches, factors included.
    EXPECT_EQ(gateState(), shown["state"]["gate"]) << "the same question is still asked";
}

TEST_F(GateTest, LeavesTheGamesRandomNumbersAlone) {
    launchToMainScreen();
    openSettingsPanel();
    // The same seed gives the same sequence, so these eight numbers are what must come out after
    // the second seeding. A single rand() call while the gate asks or is answered would shift the
    // draws by one and break the comparison.
    std::srand(2024);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(std::rand());

    std::srand(2024);
    // Opens the gate twice, once answered wrongly and once rightly, so both paths are covered by
    // the one seed.
    for (bool right : {false, true}) {
        tapTag(kRateTag);  // no frames run between the seed and the draws below
        std::optional<Json> answer = gateAnswer(dump(), right);
        ASSERT_TRUE(answer);
        game().tap(at(*answer));
    }
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(std::rand());
    EXPECT_EQ(drawn, expected);
}

TEST_F(GateTest, SwitchedOffInTheSettingsEveryWayOutLeavesAtOnce) {
    // The pack with one change: parentalGate false.
    std::filesystem::path pack = std::filesystem::temp_directory_path() / ("pimbrella-gate-off-" + std::to_string(getpid()));
    // The process id in the name keeps parallel runs apart; a folder left by an earlier process
    // with the same id is cleared first.
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack);
    // Links everything but the settings file, which is written as a real file below so that the
    // project's own copy stays untouched.
    for (const auto& entry : std::filesystem::directory_iterator(pe::assetRoot()))
        if (entry.path().filename() != "app-settings.plist")
            std::filesystem::create_symlink(entry.path(), pack / entry.path().filename());
    std::ifstream in(pe::assetRoot() / "app-settings.plist");
    std::string settings((std::istreambuf_iterator<char>(in)), {});
    const std::string on = "<key>parentalGate</key>\n    <true/>";
    // The search text includes the line break and four spaces of the plist. If that layout
    // changes, the test stops here and does not run with the gate still on.
    ASSERT_NE(settings.find(on), std::string::npos);
    settings.replace(settings.find(on), on.size(), "<key>parentalGate</key>\n    <false/>");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(pack / "app-settings.plist") << settings;

    // Remembered before the game starts with the other pack, to be put back at the end.
    const std::filesystem::path projectPack = pe::assetRoot();
    pe::HeadlessOptions options;
    options.assets = pack;
    startGame(options);
    game().wait(1.7);
    openSettingsPanel();
    game().clearEvents();
    // The presses follow the order of kExits, because the expected list below is joined row by
    // row: the store call and its address, the share call, then the privacy address.
    tapTag(kRateTag);
    tapTag(kShareTag);
    tapPrivacy();
    EXPECT_TRUE(events("gate").empty());
    std::vector<std::string> expected;
    for (const Exit& e : kExits)
        for (const std::string& w : e.went()) expected.push_back(w);
    EXPECT_EQ(exits(), expected);
    // Two sounds for three presses: the privacy label is silent.
    EXPECT_EQ(sfxNames(), (std::vector<std::string>{"tap.wav", "tap.wav"}));
    // Ends the session before its pack is taken away. The root then goes back before the settings
    // are reloaded, since the reload reads from the current root; later tests in this process
    // would otherwise run with the gate off.
    TearDown();
    pe::setAssetRoot(projectPack);
    reloadAppSettings();
    std::filesystem::remove_all(pack);
}

}  // namespace
}  // namespace game_test

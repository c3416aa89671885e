// The game played to its end by touches alone: each activity on its own
// (entered through the router) and the whole chain from the splash, with
// what the trace says the game did checked beside what the player reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "app/SceneRegistry.h"
#include "autoplay/Autoplay.h"
#include "engine/io/ImageInfo.h"
#include "support/FileSizeLimit.h"

namespace autoplay {
// How a test names its activity.
inline void PrintTo(const ActivitySpec& a, std::ostream* os) { *os << a.name << " (" << a.scene << ")"; }
}  // namespace autoplay

namespace {

using autoplay::ActivityResult;
using autoplay::AutoplayReport;
using Json = pe::trace::Object;

const std::set<std::string> kPraise = {"amazing.mp3", "hmmmm.mp3",  "euuuuuwww.mp3", "itisamazing.mp3", "greatjob.mp3",
                                       "xcelent.mp3", "loveit.mp3", "thanku.mp3",    "itsgreat.mp3"};

// What the game itself did while the player played, from the trace.
struct Witness {
    std::vector<int> routes;                     // scene numbers, in order
    std::map<int, int> praisesIn;                // praise voices per scene
    std::map<std::string, std::string> stored;   // last value per store key
    std::map<std::string, int> storeWrites;      // writes per key after the splash
    int scene = -1;

    void see(const Json& e) {
        const std::string ev = e.value("ev", "");
        if (ev == "scene") {
            scene = e.value("n", -1);
            routes.push_back(scene);
        } else if (ev == "sfx" && kPraise.count(e.value("name", ""))) {
            ++praisesIn[scene];
        } else if (ev == "store") {
            stored[e.value("key", "")] = e.value("value", "");
            if (scene > 2) ++storeWrites[e.value("key", "")];
        }
    }
};

autoplay::AutoplayOptions only(int scene) {
    autoplay::AutoplayOptions o;
    o.only = scene;
    return o;
}

class Playthrough : public ::testing::Test {
protected:
    AutoplayReport play(autoplay::AutoplayOptions options, pe::HeadlessOptions headless = {}) {
        headless.echoLogToStderr = false;
        if (!headless.seed) headless.seed = 7;  // runs repeat exactly
        pe::HeadlessSession session(headless, gameHeadlessHooks());
        session.setEventCallback([this](const Json& e) { witness.see(e); });
        return autoplay::playGame(session, options);
    }

    static std::string describe(const AutoplayReport& r) {
        std::ostringstream out;
        autoplay::printReport(out, r);
        return out.str();
    }

    Witness witness;
};

// --- each activity on its own --------------------------------------------------------

class EachActivity : public Playthrough, public ::testing::WithParamInterface<autoplay::ActivitySpec> {};

TEST_P(EachActivity, ReachesItsEndByTouches) {
    const autoplay::ActivitySpec& a = GetParam();
    AutoplayReport r = play(only(a.scene));
    ASSERT_TRUE(r.allFinished()) << describe(r);
    ASSERT_EQ(r.activities.size(), 1u);
    const ActivityResult& row = r.activities.front();
    EXPECT_EQ(row.scene, a.scene);
    EXPECT_GT(row.touches, 0);
    if (!a.wardrobe()) {
        EXPECT_EQ(row.phasesTotal(), static_cast<int>(a.phases.size()));
    }
    // Every finished phase is praised by the game itself.
    EXPECT_GE(witness.praisesIn[a.scene], row.phasesTotal()) << describe(r);
    // Entered through the router: splash, main screen, then the activity and nothing else.
    EXPECT_EQ(witness.routes, (std::vector<int>{0, 1, a.scene}));
    if (a.wardrobe()) {
        // Each category was dressed anew and stored once.
        EXPECT_EQ(static_cast<int>(witness.storeWrites.size()), row.phasesTotal());
        for (const auto& [key, writes] : witness.storeWrites) {
            EXPECT_EQ(writes, 1) << key;
            EXPECT_NE(witness.stored[key], "1") << key << " kept the item of a fresh store";
        }
    }
}

std::string activityTestName(const ::testing::TestParamInfo<autoplay::ActivitySpec>& info) {
    std::string s = autoplay::slug(info.param.name);
    std::replace(s.begin(), s.end(), '-', '_');
    return s;
}

INSTANTIATE_TEST_SUITE_P(Activities, EachActivity,
                         ::testing::ValuesIn(autoplay::activityChain().begin(), autoplay::activityChain().end()),
                         activityTestName);

// --- the whole chain -------------------------------------------------------------------

TEST_F(Playthrough, WholeChainFromAFreshStore) {
    AutoplayReport r = play({});
    ASSERT_TRUE(r.allFinished()) << describe(r);
    std::vector<int> chain;
    for (const autoplay::ActivitySpec& a : autoplay::activityChain()) chain.push_back(a.scene);
    ASSERT_EQ(r.activities.size(), chain.size());
    // Splash, main screen, activity strip, then the chain by the next-activity items.
    std::vector<int> expected{0, 1, 2};
    expected.insert(expected.end(), chain.begin(), chain.end());
    EXPECT_EQ(witness.routes, expected);
    for (const ActivityResult& a : r.activities) EXPECT_GE(witness.praisesIn[a.scene], a.phasesTotal()) << a.name;
    // Every wardrobe category of the three wardrobes holds a new choice.
    for (const char* key : {"mackup_psearing", "mackup_pseye", "mackup_pseyelashes", "mackup_pslips",
                            "mackup_pscheekglow", "cap", "hire", "shoes", "dress", "necklace", "hair", "pent",
                            "t_shirt"})
        EXPECT_NE(witness.stored[key], "1") << key;
}

// A store with earlier choices: the player reads what is worn and still
// changes every category.
TEST_F(Playthrough, WardrobeOfAnEarlierRunIsDressedAnew) {
    pe::HeadlessOptions options;
    // Its own file: builds side by side run this test at the same time.
    options.store = ::testing::TempDir() + "/playthrough-store-" + std::to_string(::getpid()) + ".xml";
    std::filesystem::remove(*options.store);
    ASSERT_TRUE(play(only(12), options).allFinished());
    std::map<std::string, std::string> first = witness.stored;
    witness = {};
    AutoplayReport again = play(only(12), options);
    ASSERT_TRUE(again.allFinished()) << describe(again);
    for (const char* key : {"hair", "pent", "t_shirt"}) {
        ASSERT_EQ(witness.storeWrites[key], 1) << key;
        EXPECT_NE(witness.stored[key], first[key]) << key;
    }
    std::filesystem::remove(*options.store);
}

// --- pictures ------------------------------------------------------------------------------

// On a phone's screen: the pictures have the screen's pixels.
TEST_F(Playthrough, ShotsOfTheOpeningAndEveryPhaseAndAContactSheet) {
    // Its own folder: builds side by side run this test at the same time.
    const std::filesystem::path dir = ::testing::TempDir() + "/playthrough-shots-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    pe::HeadlessOptions rendered;
    rendered.render = true;
    rendered.drawEveryFrame = false;
    rendered.screen = {1080, 2340};
    autoplay::AutoplayOptions options = only(12);
    options.shots = dir;
    AutoplayReport r = play(options, rendered);
    ASSERT_TRUE(r.allFinished()) << describe(r);
    const ActivityResult& row = r.activities.front();
    std::vector<std::filesystem::path> shots;
    ASSERT_TRUE(row.startShot);
    shots.push_back(*row.startShot);
    for (const autoplay::PhaseResult& p : row.phases) {
        ASSERT_TRUE(p.shot) << p.name;
        shots.push_back(*p.shot);
    }
    for (const std::filesystem::path& shot : shots) {
        std::optional<pe::Size> size = pe::readPngSize(shot);
        ASSERT_TRUE(size) << shot.string();
        EXPECT_EQ(*size, (pe::Size{1080, 2340})) << shot.string();
    }
    ASSERT_TRUE(r.contactSheet);
    std::optional<pe::Size> sheet = pe::readPngSize(*r.contactSheet);
    ASSERT_TRUE(sheet);
    // One row of the opening and three phases beside the row titles.
    EXPECT_GT(sheet->width, 4 * 150);
    EXPECT_GT(sheet->height, 200);
    std::filesystem::remove_all(dir);
}

// A picture that cannot be written is no picture: no empty or partial file
// stays, a shot to a device that is full reports it, and no contact sheet is
// announced that was not written.
TEST_F(Playthrough, PicturesThatCannotBeWrittenAreNotCounted) {
    const std::filesystem::path dir = ::testing::TempDir() + "/playthrough-full-" + std::to_string(::getpid());
    pe::HeadlessOptions rendered;
    rendered.render = true;
    rendered.drawEveryFrame = false;
    rendered.echoLogToStderr = false;
    autoplay::AutoplayOptions options = only(12);
    options.shots = dir;

    // The contact sheet's name leads to a full device; the shots are written.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink("/dev/full", autoplay::contactSheetFile(dir));
    AutoplayReport sheetLost = play(options, rendered);
    ASSERT_TRUE(sheetLost.allFinished()) << describe(sheetLost);
    ASSERT_TRUE(sheetLost.activities.front().startShot) << "no GL renderer to take shots with";
    EXPECT_FALSE(sheetLost.contactSheet) << "a contact sheet was announced that could not be written";

    // A disk too full for any picture: no shot counts and none stays behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AutoplayReport full;
    {
        test_support::FileSizeLimit fullDisk(4096);
        full = play(options, rendered);
    }
    ASSERT_TRUE(full.allFinished()) << describe(full);
    EXPECT_FALSE(full.activities.front().startShot);
    for (const autoplay::PhaseResult& p : full.activities.front().phases) EXPECT_FALSE(p.shot) << p.name;
    EXPECT_FALSE(full.contactSheet);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "an empty or partial picture stayed";
    std::filesystem::remove_all(dir);
}

TEST(Shot, OntoAFullDeviceIsReportedOnce) {
    pe::HeadlessOptions rendered;
    rendered.render = true;
    rendered.echoLogToStderr = false;
    pe::HeadlessSession session(rendered, gameHeadlessHooks());
    session.start();
    session.wait(0.5);
    const std::filesystem::path probe = ::testing::TempDir() + "/shot-probe-" + std::to_string(::getpid()) + ".png";
    if (!session.shot(probe)) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    std::filesystem::remove(probe);
    session.clearEvents();
    EXPECT_FALSE(session.shot("/dev/full"));
    int said = 0;
    for (const pe::trace::Object& e : session.eventsOf("log"))
        said += e.value("text", "").starts_with("shot /dev/full could not be written") ? 1 : 0;
    EXPECT_EQ(said, 1);
}

// --- the command line ------------------------------------------------------------------------

TEST(AutoplayCommandLine, RefusesBadOptionsBeforePlaying) {
    const std::vector<std::vector<std::string>> bad = {
        {"--headless", "--autoplay", "--only", "2"},        // the activity strip is no activity
        {"--headless", "--autoplay", "--only", std::to_string(scenes::lastScene() + 1)},  // one past the last
        {"--headless", "--autoplay", "--only", "four"},
        {"--headless", "--autoplay", "--only"},
        {"--headless", "--autoplay", "--seed", "-1"},
        {"--headless", "--autoplay", "--frobnicate"},
    };
    for (const auto& args : bad) EXPECT_EQ(runAutoplayCommandLine(args), 2) << args.back();
}

}  // namespace

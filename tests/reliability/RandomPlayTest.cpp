// Random play over every screen, in shards that ctest runs side by
// side. PIMBRELLA_RANDOM_EVENTS sets the events of all shards together
// (scripts/long-reliability.sh asks for two million), PIMBRELLA_RANDOM_SEED
// the first shard's seed; PIMBRELLA_RANDOM_RESIZE=1 mixes in window
// resizes, PIMBRELLA_RANDOM_RENDER=1 draws every frame with GL;
// PIMBRELLA_RANDOM_KEEP_SCRIPT keeps the scripts of passing runs too (they
// lie in the temporary folder).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/host/ReplayScript.h"
#include "reliability/RandomPlay.h"
#include "support/GameSession.h"

namespace {

constexpr int kShards = 4;

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

void printReport(const reliability::RandomPlayReport& r, std::uint64_t seed) {
    std::cout << "random play, seed " << seed << ": " << r.events << " events; per screen:";
    for (int n = 0; n < reliability::screenCount(); ++n) std::cout << ' ' << n << '=' << r.eventsPerScreen[n];
    std::cout << "\n  active tools seen:";
    for (const auto& [screen, tools] : r.toolsSeen) {
        std::cout << ' ' << screen << ":{";
        for (int t : tools) std::cout << t << (t == *tools.rbegin() ? "" : ",");
        std::cout << '}';
    }
    std::cout << "\n  deepest phase:";
    for (const auto& [screen, phase] : r.deepestPhase) std::cout << ' ' << screen << '=' << phase;
    std::cout << "\n  largest visited count " << r.largestVisitedCount << ", largest node growth " << r.largestNodeGrowth
              << "\n";
}

class RandomPlayTest : public game_test::GameTest, public ::testing::WithParamInterface<int> {};
class RandomPlayReplay : public game_test::GameTest {};

}  // namespace

TEST_P(RandomPlayTest, EveryInvariantHoldsAfterEveryEvent) {
    const std::uint64_t total = environmentNumber("PIMBRELLA_RANDOM_EVENTS", 200000);
    const std::uint64_t seed = environmentNumber("PIMBRELLA_RANDOM_SEED", 1000) + GetParam();
    reliability::RandomPlayOptions options{.seed = seed,
                                           .events = (total + kShards - 1) / kShards,
                                           .resize = environmentNumber("PIMBRELLA_RANDOM_RESIZE", 0) != 0,
                                           .render = environmentNumber("PIMBRELLA_RANDOM_RENDER", 0) != 0};
    options.script = std::filesystem::temp_directory_path() /
                     ("pimbrella-random-play-" + std::to_string(seed) + ".script");

    pe::HeadlessOptions session;
    session.seed = static_cast<unsigned>(seed);
    session.render = options.render;
    startGame(session);
    reliability::RandomPlay play(game(), options);
    reliability::RandomPlayReport report = play.run();
    printReport(report, seed);

    EXPECT_EQ(report.finding, "") << "replay: " << reliability::replayCommand(options, std::nullopt);
    if (report.finding.empty() && !std::getenv("PIMBRELLA_RANDOM_KEEP_SCRIPT")) std::filesystem::remove(*options.script);
    EXPECT_GE(report.events, options.events);
    // The play must reach every screen and pick up tools, or it tests little.
    for (int n = 0; n < reliability::screenCount(); ++n)
        EXPECT_GT(report.eventsPerScreen[n], report.events / 500) << "screen " << n << " was hardly played";
    int caresWithTools = 0;
    const std::vector<int> care = reliability::careScreens();
    for (int n : care) caresWithTools += report.toolsSeen[n].size() > 1;
    EXPECT_GE(caresWithTools, 5) << "tools were held on only " << caresWithTools << " of the " << care.size()
                                 << " care screens";
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPlayTest, ::testing::Range(0, kShards));

// A finding is only as good as its replay: the script random play writes,
// run by the replay driver's commands from the same start, ends in the same
// state, node for node.
TEST_F(RandomPlayReplay, TheWrittenScriptReplaysThePlayExactly) {
    reliability::RandomPlayOptions options{.seed = 77, .events = 3000, .resize = true};
    options.script = std::filesystem::temp_directory_path() / ("pimbrella-replay-" + std::to_string(getpid()));
    pe::HeadlessOptions session;
    session.seed = 77;
    startGame(session);
    ASSERT_EQ(reliability::RandomPlay(game(), options).run().finding, "");
    game_test::Json played = dump();

    std::ifstream in(*options.script);
    std::string error;
    auto script = pe::parseScript(in, error);
    std::filesystem::remove(*options.script);
    ASSERT_TRUE(script) << error;
    startGame(session);
    for (const pe::ScriptCommand& c : *script) pe::runCommand(game(), c);
    game_test::Json replayed = dump();
    EXPECT_EQ(replayed["t"], played["t"]);
    EXPECT_EQ(replayed["n"], played["n"]);
    EXPECT_EQ(replayed["state"], played["state"]);
    EXPECT_EQ(replayed["nodes"], played["nodes"]);
}

// Random play: a seeded stream of touches, keys, background / foreground
// switches and navigation over every screen (the front screens and the
// chain's activities), driven through the headless session, with the running
// screen's invariants checked after every event.
//
//   pe::HeadlessSession& s = startGame({.seed = 7});  // the same seed, for the replay
//   reliability::RandomPlay play(s, {.seed = 7, .events = 50000});
//   reliability::RandomPlayReport r = play.run();
//   EXPECT_EQ(r.finding, "");
//
// Every event is also written as a line of the replay driver's script, so a
// finding replays with `pimbrella --headless --seed S --script FILE`.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/host/Headless.h"

namespace pe {
class Node;
class Scene;
}  // namespace pe
namespace wardrobe {
class WardrobeScene;
}

namespace reliability {

// Scene numbers 0 to the chain's last: the front screens and every activity.
int screenCount();
// The activities played in phases (the chain's rows that are not wardrobes).
std::vector<int> careScreens();

struct RandomPlayOptions {
    std::uint64_t seed = 1;
    std::uint64_t events = 10000;
    // Every event as a script line, flushed as it goes (survives a crash).
    std::optional<std::filesystem::path> script;
    // Nodes a screen may gain over its size when built (the screens build
    // every node up front; a screen that keeps adding them leaks). The
    // allowance holds the largest layer a screen makes on demand and takes
    // away again: the title's look picker, about 64 nodes.
    int nodeGrowthAllowance = 96;
    // Now and then the window takes another size (a turned phone, a
    // resized window); off, the play is event for event as without it.
    bool resize = false;
    // The session draws every frame with GL (HeadlessOptions::render): the
    // replay command then asks for --render too.
    bool render = false;
};

struct RandomPlayReport {
    std::uint64_t events = 0;
    std::vector<std::uint64_t> eventsPerScreen = std::vector<std::uint64_t>(screenCount());
    // Active-tool values seen per care screen (how deep the play went).
    std::map<int, std::set<int>> toolsSeen;
    // The furthest phase each care screen reached (as its state reports it).
    std::map<int, int> deepestPhase;
    int largestVisitedCount = 0;
    long largestNodeGrowth = 0;  // nodes a screen gained over its size when built
    std::string finding;  // empty: every invariant held
    std::uint64_t findingAt = 0;
};

// The invariants of the running screen, from the scene graph, the screen's
// own state and the router's trace.
class ScreenChecker {
public:
    explicit ScreenChecker(pe::HeadlessSession& session);
    // Follows the router through its trace events (set as the event callback).
    void onTraceEvent(const pe::trace::Object& e);
    // What broke, or an empty text.
    std::string check(RandomPlayReport& report);
    // The scene number whose screen is (or is about to be) shown.
    int shownScreen() const { return shown_; }

private:
    std::string checkRouter();
    std::string checkNodes(const pe::Scene* scene, RandomPlayReport& report);
    std::string checkCareScreen(const pe::Node* layer, RandomPlayReport& report);
    std::string checkWardrobe(const wardrobe::WardrobeScene& wardrobe);

    pe::HeadlessSession& session_;
    int current_ = 0, previous_ = 0;  // as the trace's scene events tell them
    int shown_ = 0;                   // last number of a screen routed to
    std::string routerFault_;
    const pe::Scene* lastScene_ = nullptr;
    size_t nodesWhenBuilt_ = 0;
    int growthAllowance_ = 32;
    friend class RandomPlay;
};

class RandomPlay {
public:
    RandomPlay(pe::HeadlessSession& session, RandomPlayOptions options);
    RandomPlayReport run();

private:
    // --- one kind of input each; every primitive is one checked event ---
    void episodeStart();
    void tapSomething();
    void fastTaps();
    void dragSomething();
    template <class Step>
    void sweep(const pe::Rect& box, Step& step);
    bool heldTool() const;
    void strayTouch();
    void letTimePass();
    void pressKey();
    void leaveAndReturn();
    void routeSomewhere();

    // --- primitives ---
    void down(pe::Vec2 p);
    void move(pe::Vec2 p);
    void up(pe::Vec2 p);
    void cancel(pe::Vec2 p);
    void frames(int n);
    void wait(double seconds);
    void key(bool back);
    void background();
    void foreground();
    void route(int n);
    void resizeWindow();
    void afterEvent(const std::string& line);
    void checkClock(double before);

    // --- where to touch ---
    pe::Vec2 somePoint();
    std::optional<pe::Rect> someTarget(bool large);
    pe::Vec2 pointIn(const pe::Rect& r);
    float uniform(float lo, float hi);
    int between(int lo, int hi);
    bool chance(double p);
    bool done() const { return report_.events >= options_.events || !report_.finding.empty(); }
    // The run or the episode has had its events: a long sweep stops there.
    bool enough() const { return done() || report_.events >= episodeEnd_; }

    pe::HeadlessSession& session_;
    RandomPlayOptions options_;
    std::mt19937_64 rng_;
    ScreenChecker checker_;
    RandomPlayReport report_;
    std::ofstream script_;
    pe::Size window_{768, 1024};
    bool fingerDown_ = false;
    bool inBackground_ = false;
    std::string clockFault_;  // found by the last frames or wait, reported after it
    std::vector<int> episodeOrder_;
    int episodeScreen_ = 0;
    std::uint64_t episodeEnd_ = 0;  // the event count at which the episode ends
    bool patient_ = false;
};

// The replay command that runs a written script again.
std::string replayCommand(const RandomPlayOptions& options, const std::optional<std::filesystem::path>& assets);

}  // namespace reliability

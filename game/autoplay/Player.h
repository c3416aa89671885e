// The autoplay player: plays the game through the headless driver by
// touches alone, as a person would. Every touch is decided from a dump of
// the screen (node pictures, boxes, tags and the scene's state); the scenes'
// own code is never called.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Activities.h"
#include "autoplay/Screen.h"
#include "engine/host/Headless.h"

namespace autoplay {

struct PhaseResult {
    PhaseResult() = default;
    explicit PhaseResult(std::string phaseName) : name(std::move(phaseName)) {}
    std::string name;
    bool done = false;
    std::optional<std::filesystem::path> shot;  // the picture taken when it was done
};

// A picture of a screen the player passed through (with shots only).
struct ScreenShot {
    std::filesystem::path file;
    std::string name;
};

struct ActivityResult {
    int scene = -1;
    std::string name;
    std::optional<std::filesystem::path> startShot;  // the activity as it opens
    std::vector<PhaseResult> phases;
    int touches = 0;
    std::string stuck;  // what the player saw when a phase would not end
    double gameSeconds = 0;
    double wallSeconds = 0;

    int phasesDone() const;
    int phasesTotal() const { return static_cast<int>(phases.size()); }
    bool finished() const { return !phases.empty() && phasesDone() == phasesTotal(); }
};

class Player {
public:
    // With `shotsDir`, a picture of the screen is saved after each completed
    // phase, as each activity opens, and of the splash, main screen and
    // activity strip on the way in (the session must draw with the GL renderer).
    explicit Player(pe::HeadlessSession& session, std::optional<std::filesystem::path> shotsDir = {});

    // From the start of the app: waits out the splash, then touches the main
    // screen's play sprite; true once the activity strip shows.
    bool reachActivityStrip();
    // Touches the strip's first (leftmost) entry; true once scene `expect` shows.
    bool enterFirstEntry(int expect);
    // Waits out the splash and goes straight to scene `n` through the router.
    bool enterByRouter(int n);
    // Plays one activity from its first phase to its end (or as far as it goes).
    ActivityResult play(const ActivitySpec& activity, int chainIndex);
    // Touches the next-activity item; true once scene `expect` shows.
    bool goNext(int expect);
    // The front screens' pictures taken so far, in the order seen.
    const std::vector<ScreenShot>& screenShots() const { return screenShots_; }

private:
    // --- the finger --------------------------------------------------------------
    void down(pe::Vec2 p);
    void move(pe::Vec2 p);  // one move event, then one frame, as a finger gives them
    void up(pe::Vec2 p);
    void tap(pe::Vec2 p);
    void carry(pe::Vec2 from, pe::Vec2 to, int steps);

    Screen look() { return Screen::look(session_); }
    // Looks every `poll` seconds until `ready` holds or `timeout` game seconds pass.
    std::optional<Screen> waitUntil(const std::function<bool(const Screen&)>& ready, double timeout,
                                    double poll = 0.25);

    // --- the ways of playing a phase (true when the phase is done) ------------
    bool playPhase(const PhaseSpec& phase);
    // Touches `image` once it is shown and has come to rest on screen, and
    // holds the finger there; the screen after the touch when a tool was taken.
    // `seen` is a look just taken, to start from.
    std::optional<Screen> takeTool(const char* image, std::optional<Screen> seen = std::nullopt);
    bool atRest(const std::string& image, float x);
    bool cover(const PhaseSpec& phase, Screen held);
    // Moves around `around` until the scene lets go of the tool: `firstMoves`,
    // then ten at a time up to `maxMoves`.
    bool keepMoving(pe::Vec2 around, int firstMoves, int maxMoves);
    bool hitEach(const PhaseSpec& phase, Screen held);
    bool placeStones(const PhaseSpec& phase);
    bool takeStonesOff(const PhaseSpec& phase);
    // Wardrobe: the category's button, then a thumbnail other than the item worn.
    bool dressCategory(const std::string& category);
    // Marks phase `index` done, lets the hand-over start and takes its picture.
    void finishPhase(ActivityResult& result, size_t index, int chainIndex);
    // Saves the screen as `fileName` in the shots folder; the file when it was written.
    std::optional<std::filesystem::path> shoot(const std::string& fileName);
    void shootScreen(const std::string& fileName, const std::string& name);

    pe::HeadlessSession& session_;
    std::optional<std::filesystem::path> shotsDir_;
    std::vector<ScreenShot> screenShots_;
    // Remembers why a phase would not end (the first reason wins).
    bool fail(std::string why);

    pe::Vec2 finger_;
    int touches_ = 0;
    std::string stuck_;
    struct Sighting {
        double time;
        float x;
    };
    std::map<std::string, Sighting> lastSeenX_;  // where each tool was last seen, to tell when it has arrived
};

// A name made of lower-case letters, digits and dashes ("girl-back-spa").
std::string slug(const std::string& text);

}  // namespace autoplay

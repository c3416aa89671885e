// The headless driver: runs the app without a window (or with an offscreen
// one), feeds it touches, keys and frames through the frame step every host
// uses (FrameStep.h), and records every trace event.
// The replay command line and the game's own tests drive it alike.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/host/Trace.h"

namespace pe {

struct HeadlessOptions {
    std::optional<Size> screen;                    // pixels; default: the app profile's screen
    std::optional<std::filesystem::path> store;    // kept after the run; a fresh temporary store when absent
    std::optional<std::filesystem::path> assets;   // default: the project's assets/
    std::optional<unsigned> seed;                  // replaces the app's random seed after start-up
    std::string language;                          // the system's language as the app sees it (the machine's is never read)
    bool render = false;                           // draw with GL (offscreen); needed by shot()
    std::optional<std::filesystem::path> photos;   // where the player's photos go; none are taken when absent
    bool drawEveryFrame = true;                    // with render: false draws only for shot()
    bool echoLogToStderr = true;
    bool keepEvents = true;                        // false: events go to the event callback only, once it is set
    std::function<void()> afterFrame;              // after every frame (a page lets the browser draw)
};

// What the driver needs from the app; the engine knows nothing else of it.
struct HeadlessHooks {
    std::function<void()> start;                // the platform's start-up: entry point, launch finished
    std::function<void(int)> route;             // go to a screen by number
    std::function<bool(int)> isScreen;          // whether a number names a screen route may go to
    std::function<int()> currentScreen;         // the screen number now shown
    std::function<void(unsigned)> seed;         // reseed the app's random numbers
    std::function<void()> background;           // the app leaves the screen
    std::function<void()> foreground;           // the app returns
};

class GLView;

// How a session with `render` makes its view: an offscreen window of the
// platform's backend that draws with GL (installSdlPlatform installs one).
// Without a maker, or when it gives null (saying why in `whyNot`), the
// session draws nothing, and says so with the reason.
using OffscreenViewMaker = std::function<GLView*(const std::string& title, Size pixels, std::string& whyNot)>;
void setOffscreenViewMaker(OffscreenViewMaker maker);

class HeadlessSession {
public:
    HeadlessSession(HeadlessOptions options, HeadlessHooks hooks);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Starts the app as the platform would; then applies the seed.
    void start();

    static constexpr float kFrame = 1.0f / 60;
    void frames(int n);
    // Runs frames until `seconds` more seconds of game time have passed.
    void wait(double seconds);
    // One frame of `seconds`, as a host that follows the display gives it.
    void frameOf(float seconds);

    // One touch event of `finger` (0 the first, 1 a second beside it).
    void down(Vec2 p, int finger = 0);
    void move(Vec2 p, int finger = 0);
    void up(Vec2 p, int finger = 0);
    void cancel(Vec2 p, int finger = 0);
    // down at a, `steps` moves evenly to b with a frame after each, up at b.
    void drag(Vec2 a, Vec2 b, int steps);
    void tap(Vec2 p) { down(p); up(p); }
    void keyBack();
    void keyMenu();
    void background();
    void foreground();
    void route(int n);
    // The window takes a new size in pixels, as a turned phone or a resized
    // window does; touches stay in the running scene's points.
    void resize(Size pixels);
    void setStored(const std::string& key, const std::string& text);
    std::string stored(const std::string& key, const std::string& fallback = "") const;
    // The dump event (also written to the trace).
    trace::Object dump();
    // The same snapshot of the running scene (scene, n, state, nodes),
    // not written to the trace: for a program that looks often.
    trace::Object snapshot() const;
    bool shot(const std::filesystem::path& png);

    // Every trace event so far (with keepEvents off: those before the event
    // callback was set).
    const std::vector<trace::Object>& events() const { return events_; }
    std::vector<trace::Object> eventsOf(std::string_view ev) const;
    void clearEvents() { events_.clear(); }
    // Every trace event is also handed to this callback as it happens.
    void setEventCallback(std::function<void(const trace::Object&)> cb) { onEvent_ = std::move(cb); }

    const std::filesystem::path& storePath() const { return storePath_; }
    double time() const;

private:
    void record(const trace::Object& o);
    void frame();
    void touch(int phase, int finger, Vec2 p);

    HeadlessOptions options_;
    HeadlessHooks hooks_;
    std::filesystem::path storePath_;
    bool ownsStore_ = false;
    std::vector<trace::Object> events_;
    std::function<void(const trace::Object&)> onEvent_;
    int logSink_ = -1;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pe

// Every host hands input to the one frame step, so a scene change asked for
// by a touch happens at the same point in each: right after that event,
// before the next event and before any frame. The hosts here: the headless
// driver (what the tests and the replay trace see), SDL's mouse (the desktop
// window) and SDL's fingers (the browser's canvas).
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/host/FrameStep.h"
#include "engine/host/Headless.h"

namespace pe::test {
namespace {

// Two scenes, "first" and "second"; the first asks for the second when a
// touch on it ends. Every touch is written down with the scene it reached.
struct Probe {
    std::vector<std::string> seen;

    Scene* makeScene(const std::string& name, bool changesOnEnd) {
        Scene* s = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            seen.push_back(name + " began");
            return true;
        };
        listener->onTouchEnded = [this, name, changesOnEnd](Touch*, Event*) {
            seen.push_back(name + " ended");
            if (changesOnEnd) Director::getInstance()->replaceScene(makeScene("second", false));
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, s);
        return s;
    }
};

const std::vector<std::string> kOneRule = {"first began", "first ended", "second began", "second ended"};

// Two taps given to a host in one go, with no frame between them.
using TwoTaps = std::function<void(Probe&)>;

void headlessTaps(Probe& probe) {
    HeadlessOptions options;
    options.screen = Size{100, 200};
    options.echoLogToStderr = false;
    HeadlessHooks hooks;
    hooks.start = [&probe] { Director::getInstance()->runWithScene(probe.makeScene("first", true)); };
    HeadlessSession session(options, hooks);
    session.start();
    unsigned long frames = Director::getInstance()->getTotalFrames();
    session.tap({10, 10});
    session.tap({10, 10});
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
}

// SDL events queued as a window or a canvas gets them, then one pump.
void sdlTaps(Probe& probe, bool fingers) {
    Director::reset();
    SdlWindowView* view = SdlWindowView::create("frame step test", {100, 200}, false);
    if (!view) GTEST_SKIP() << "no offscreen window here: " << SDL_GetError();
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->runWithScene(probe.makeScene("first", true));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int tap = 0; tap < 2; ++tap)
        for (Uint32 type : fingers ? std::vector<Uint32>{SDL_FINGERDOWN, SDL_FINGERUP}
                                   : std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (fingers) {
                e.tfinger.fingerId = 7;
                e.tfinger.x = e.tfinger.y = 0.1f;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = e.button.y = 10;
            }
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    FrameStep step;
    SdlEventPump pump(*view, SdlInputOptions{fingers, true, true});
    unsigned long frames = Director::getInstance()->getTotalFrames();
    pump.pump(step);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    Director::reset();
}

struct Host {
    const char* name;
    TwoTaps taps;
};

void PrintTo(const Host& host, std::ostream* out) { *out << host.name; }

class FrameStepHosts : public ::testing::TestWithParam<Host> {};

TEST_P(FrameStepHosts, ASceneAskedForByATouchRunsBeforeTheNextEventAndBeforeAnyFrame) {
    Probe probe;
    GetParam().taps(probe);
    if (IsSkipped()) return;
    EXPECT_EQ(probe.seen, kOneRule);
}

INSTANTIATE_TEST_SUITE_P(Hosts, FrameStepHosts,
                         ::testing::Values(Host{"headless", headlessTaps},
                                           Host{"desktop_mouse", [](Probe& p) { sdlTaps(p, false); }},
                                           Host{"browser_fingers", [](Probe& p) { sdlTaps(p, true); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames: the elapsed time, held at the longest frame; none while away, and
// the app told once of each change.
TEST(FrameStepTest, FramesFollowTheElapsedTimeAndStopInTheBackground) {
    Director::reset();
    Director* d = Director::getInstance();
    d->setOpenGLView(GLView::createHeadless("frames", {100, 200}));
    d->runWithScene(Scene::create());
    std::vector<std::string> told;
    FrameStep::Callbacks callbacks;
    callbacks.onBackground = [&] { told.push_back("background"); };
    callbacks.onForeground = [&] { told.push_back("foreground"); };
    int after = 0;
    callbacks.afterFrame = [&] { ++after; };
    FrameStep step(callbacks);

    step.frame(0.02);
    step.frame(5.0);  // a stall
    EXPECT_DOUBLE_EQ(d->getTotalTime(), static_cast<double>(0.02f) + static_cast<double>(0.1f));
    step.background();
    step.background();
    step.frame(0.02);
    step.foreground();
    step.foreground();
    step.frame(0.02);
    EXPECT_EQ(told, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(d->getTotalFrames(), 3u);
    EXPECT_EQ(after, 3);
    step.quit();
    EXPECT_TRUE(step.hasEnded());
    Director::reset();
}

}  // namespace
}  // namespace pe::test

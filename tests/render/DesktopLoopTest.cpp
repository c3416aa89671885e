// The desktop loop fed with SDL events: the mouse as the finger in design
// points, Escape as the back key, minimise and restore as background and
// foreground, paced frames, and closing the window.
#include "RenderFixture.h"

#include <vector>

#include "engine/core/Event.h"
#include "engine/backends/sdl/DesktopLoop.h"

namespace pe::test {
namespace {

// Synthetic SDL events are queued first, then the real desktop loop drains them, and listeners on
// the running scene record what comes out. The fixture builds a small window with a fixed design
// size, so pixel positions map to exact design points. The loop blocks until a close event, so the
// test has to arrange its own ending from inside a scheduled frame.
class DesktopLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // 100 x 200 pixels for a 50-point-wide design: 2 pixels a point, 100 points high.
        view = SdlWindowView::create("loop test", {100, 200}, false);
        // The skip returns from here with view still null; TearDown runs all the same, so it must
        // not touch view.
        if (!view) GTEST_SKIP() << "no offscreen window here: " << SDL_GetError();
        Director* d = Director::getInstance();
        d->setOpenGLView(view);
        view->setDesignResolutionSize(50, 100, ResolutionPolicy::FIXED_WIDTH);
        scene = Scene::create();
        d->runWithScene(scene);
        // Creating the window can queue events of its own, which would otherwise reach the loop
        // ahead of the test's and could add app states.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { Director::reset(); }

    // SDL copies the event into its queue, so passing the address of the parameter is enough. A
    // result of 0 means an event filter dropped it, negative an error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
            // Set for every motion, even one sent before a press, so this flag alone cannot tell
            // the loop that a finger is down.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        push(e);
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = view->windowId();
        push(e);
    }

    SdlWindowView* view = nullptr;
    Scene* scene = nullptr;
};

TEST_F(DesktopLoopTest, EventsBecomeTouchesKeysAndAppStatesUntilTheWindowCloses) {
    struct Touched {
        TouchPhase phase;
        Vec2 at;
    };
    std::vector<Touched> touches;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back({TouchPhase::Began, t->getLocation()});
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { touches.push_back({TouchPhase::Moved, t->getLocation()}); };
    listener->onTouchEnded = [&](Touch* t, Event*) { touches.push_back({TouchPhase::Ended, t->getLocation()}); };
    std::vector<KeyCode> released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(k); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);

    std::vector<std::string> states;
    DesktopCallbacks callbacks;
    callbacks.onBackground = [&] { states.push_back("background"); };
    callbacks.onForeground = [&] { states.push_back("foreground"); };

    std::vector<float> steps;
    scene->schedule(
        [&](float dt) {
            steps.push_back(dt);
            if (steps.size() == 3) window(SDL_WINDOWEVENT_CLOSE);
        },
        "frames");

    mouse(SDL_MOUSEMOTION, 5, 5);  // no button down: no finger
    mouse(SDL_MOUSEBUTTONDOWN, 20, 40);
    mouse(SDL_MOUSEMOTION, 30, 60);
    mouse(SDL_MOUSEBUTTONUP, 30, 60);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_a);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // the same stay in the background
    window(SDL_WINDOWEVENT_RESTORED);

    EXPECT_EQ(runDesktopLoop(callbacks), 0);

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].at, (Vec2{10, 80}));
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].at, (Vec2{15, 70}));
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::BACK});
    EXPECT_EQ(states, (std::vector<std::string>{"background", "foreground"}));
    ASSERT_EQ(steps.size(), 3u);
    // Paced by deadline: a frame late on a busy machine is followed by an
    // early one, but the three end no sooner than three intervals in.
    float total = 0;
    for (float dt : steps) {
        EXPECT_GT(dt, 0);
        EXPECT_LE(dt, 0.1f);
        total += dt;
    }
    EXPECT_GE(total, 3.0f / 60 - 1e-3f);
}

}  // namespace
}  // namespace pe::test

#include "GameControllerFixture.h"
#include "app/GameApp.h"
#include "app/GameController.h"
#include "app/SceneRegistry.h"
#include "engine/core/Scene.h"
#include "engine/host/GLContextAttrs.h"
#include "platform/Extras.h"
#include "support/GameSession.h"

namespace appcore_test {
namespace {

// Stand-in scenes whose tag names the scene number that built them.
template <int N>
pe::Scene* taggedScene(const scenes::SceneRow&) {
    // The offset keeps a tag from being mistaken for a scene number: scene 4 gives 104.
    pe::Scene* s = pe::Scene::create();
    s->setTag(100 + N);
    return s;
}

class RouterTest : public AppCoreTest {
protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        // Start from an empty table, so that a number builds a scene here only if it is registered
        // below.
        scenes::clearSceneFactories();
        scenes::registerSceneFactory(0, &taggedScene<0>);
        scenes::registerSceneFactory(1, &taggedScene<1>);
        scenes::registerSceneFactory(2, &taggedScene<2>);
        scenes::registerSceneFactory(4, &taggedScene<4>);
        scenes::registerSceneFactory(12, &taggedScene<12>);
        scenes::registerSceneFactory(7, nullptr);  // a scene class not built
    }
    void TearDown() override {
        scenes::clearSceneFactories();
        AppCoreTest::TearDown();
    }

    static GameController* controller() { return GameController::getInstance(); }
    static void route(int n) { controller()->createScene(n, 0, 0); }
    static pe::Director* director() { return pe::Director::getInstance(); }
    // A replaced scene stays pending until the director applies it, so it is applied here first;
    // otherwise the tag would still be the old scene's. This changes the director's state, so read
    // getNextScene() before calling it. Gives -1 when no scene runs.
    static int runningTag() {
        director()->applyPendingScene();
        pe::Scene* s = director()->getRunningScene();
        return s ? s->getTag() : -1;
    }
    // The ops of the ad events since the last check.
    std::vector<std::string> takeAdOps() {
        std::vector<std::string> ops;
        for (const auto& e : eventsOf("ad")) {
            EXPECT_EQ(e["kind"], 2);
            ops.push_back(e["op"]);
        }
        // Drops the other events too, not just the ads, so the next call sees what later routes
        // added.
        events.clear();
        return ops;
    }
};

using Ops = std::vector<std::string>;

// One past the chain's last activity: no scene.
const int kPastTheLast = scenes::lastScene() + 1;

// Numbers that build no scene (one past the last, -1 and 7) still show and load an ad: the ads
// depend on the number, not on whether the scene changed.
TEST_F(RouterTest, SplashAndMainOnlyLoadAdsOtherNumbersShowThenLoad) {
    struct Case {
        int n;
        Ops ops;
    } cases[] = {
        {0, {"load"}}, {1, {"load"}}, {2, {"show", "load"}}, {4, {"show", "load"}}, {12, {"show", "load"}},
        {kPastTheLast, {"show", "load"}}, {-1, {"show", "load"}}, {7, {"show", "load"}},
    };
    for (const Case& k : cases) {
        route(k.n);
        EXPECT_EQ(takeAdOps(), k.ops) << "scene " << k.n;
    }
}

TEST_F(RouterTest, RecordsCurrentAndPreviousAndTracesThemBeforeTheAds) {
    route(0);
    EXPECT_EQ(controller()->getCurrentSceneNumber(), 0);
    EXPECT_EQ(controller()->getPreviousSceneNumber(), 0);
    route(1);
    route(2);
    EXPECT_EQ(controller()->getCurrentSceneNumber(), 2);
    EXPECT_EQ(controller()->getPreviousSceneNumber(), 1);
    // Routes 0 and 1 left events of their own, so the last three are taken: the scene entry of
    // route 2, then its two ad calls.
    ASSERT_GE(events.size(), 3u);
    auto tail = std::vector(events.end() - 3, events.end());
    EXPECT_EQ(tail[0]["ev"], "scene");
    EXPECT_EQ(tail[0]["n"], 2);
    EXPECT_EQ(tail[0]["prev"], 1);
    EXPECT_EQ(tail[1]["op"], "show");
    EXPECT_EQ(tail[2]["op"], "load");
}

TEST_F(RouterTest, NumbersOutsideTheTableKeepTheRunningScene) {
    route(0);
    route(4);
    ASSERT_EQ(runningTag(), 104);
    for (int n : {kPastTheLast, -1, 7}) {
        route(n);
        EXPECT_EQ(runningTag(), 104) << n;
        EXPECT_EQ(controller()->getCurrentSceneNumber(), n);
    }
    // The loop ended with -1 and then 7, so -1 is the previous number: numbers without a scene are
    // recorded like any other.
    EXPECT_EQ(controller()->getPreviousSceneNumber(), -1);
    EXPECT_TRUE(logged("scene 7"));
}

TEST_F(RouterTest, SplashRunsFirstMainFadesInOthersReplaceAtOnce) {
    route(0);
    // Read straight from the director, since runningTag() would apply a pending scene and hide a
    // late start.
    EXPECT_EQ(director()->getRunningScene()->getTag(), 100);  // running without a frame

    route(1);
    auto* fade = dynamic_cast<pe::TransitionFade*>(director()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene()->getTag(), 101);
    director()->applyPendingScene();
    for (int i = 0; i < 27; ++i) director()->mainLoop(1.0f / 60);  // 0.45 s: still fading
    EXPECT_NE(director()->getRunningScene()->getTag(), 101);
    // 33 frames in all, 0.55 s: the fade must end between 0.45 s and here. Until then the running
    // scene is the transition, not the scene tagged 101.
    for (int i = 0; i < 6; ++i) director()->mainLoop(1.0f / 60);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 101);

    route(2);
    // The pending scene is the tagged one itself, with no transition around it.
    EXPECT_EQ(director()->getNextScene()->getTag(), 102);
    EXPECT_EQ(runningTag(), 102);
}

TEST_F(RouterTest, UsesOneServicesFacadeForTheProcess) {
    route(2);
    Extras* first = controller()->getExtras();
    route(4);
    route(1);
    EXPECT_EQ(controller()->getExtras(), first);
}

// --- start-up ------------------------------------------------------------------

using StartUp = RouterTest;

TEST_F(StartUp, NativeEntryReplacesTheEarlierApplication) {
    pimbrellaNativeInit(nullptr);
    GameApp* first = gameApp();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pe::Application::getInstance(), first);
    EXPECT_TRUE(logged("native entry"));

    pimbrellaNativeInit(nullptr);
    // The first application may be gone by now, so its pointer is compared and not followed.
    EXPECT_NE(gameApp(), first);
    // The earlier one's destructor ran after the new one took over.
    EXPECT_EQ(pe::Application::getInstance(), gameApp());
}

TEST_F(StartUp, ContextAttributesAreRgba8Depth24Stencil8WithoutMultisampling) {
    // Each starting value differs from the one expected below, so an attribute left unset fails
    // the test.
    pe::setGLContextAttrs({1, 1, 1, 1, 1, 1, 4});
    GameApp app;
    app.initGLContextAttrs();
    const pe::GLContextAttrs& a = pe::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits,
                                a.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(StartUp, LaunchSetsUpTheViewAndRoutesToTheSplash) {
    // Switched on beforehand, so that finding it off shows the launch did it.
    director()->setDisplayStats(true);
    GameApp app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    pe::GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getTitle(), "Pimbrella");
    EXPECT_EQ(view->getDesignResolutionSize(), (pe::Size{768, 1024}));
    EXPECT_EQ(view->getResolutionPolicy(), pe::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FALSE(director()->isDisplayStats());
    // The interval is a float widened to double, which is not equal to 1.0 / 60 in double; the
    // exact comparison needs the same cast.
    EXPECT_EQ(director()->getAnimationInterval(), static_cast<double>(1.0f / 60));
    EXPECT_EQ(runningTag(), 100);

    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]["ev"], "scene");
    EXPECT_EQ(events[0]["n"], 0);
    EXPECT_EQ(events[1]["ev"], "ad");
    EXPECT_EQ(events[1]["op"], "load");
}

TEST_F(StartUp, ReusesAViewThatAlreadyExists) {
    pe::GLView* existing = pe::GLView::createHeadless("kept", {1080, 1920});
    director()->setOpenGLView(existing);
    GameApp app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(director()->getOpenGLView(), existing);
    // The width is fixed at 768, so the scale is 1080 / 768 = 1.40625 and the height 1920 /
    // 1.40625 = 1365.33, rounded up to 1366.
    EXPECT_EQ(director()->getWinSize(), (pe::Size{768, 1366}));
}

TEST_F(StartUp, BackgroundStopsOnlyTheFrameLoop) {
    GameApp app;
    app.applicationDidFinishLaunching();
    route(4);
    ASSERT_EQ(runningTag(), 104);
    pe::Scene* running = director()->getRunningScene();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    // The same scene object comes back, neither rebuilt nor routed again.
    EXPECT_EQ(director()->getRunningScene(), running);
    EXPECT_TRUE(audioCalls().empty());
}

}  // namespace
}  // namespace appcore_test

namespace appcore_test {
namespace {

// The program's headless start goes through the native entry and the launch.
class HeadlessStart : public game_test::GameTest {};

TEST_F(HeadlessStart, FirstTracesAreTheSplashRouteAndItsAdLoad) {
    startGame();
    std::vector<game_test::Json> routing;
    for (const auto& e : game().events())
        if (e["ev"] == "scene" || e["ev"] == "ad") routing.push_back(e);
    ASSERT_GE(routing.size(), 2u);
    EXPECT_EQ(routing[0]["ev"], "scene");
    EXPECT_EQ(routing[0]["n"], 0);
    EXPECT_EQ(routing[0]["prev"], 0);
    EXPECT_EQ(routing[1]["ev"], "ad");
    EXPECT_EQ(routing[1]["op"], "load");
    EXPECT_EQ(routing[1]["kind"], 2);
    // Start-up makes one route and does not move on to another scene by itself.
    EXPECT_EQ(game().eventsOf("scene").size(), 1u);
}

}  // namespace
}  // namespace appcore_test

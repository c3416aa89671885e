// The headless driver: script parsing, the trace it writes, dumps and the
// missing-asset path as a scene sees it.
#include <gtest/gtest.h>

#include <sstream>

#include "ServicesTestSupport.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/Headless.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/host/ReplayScript.h"
#include "engine/host/StateReport.h"
#include "engine/io/Assets.h"
#include "engine/ui/Menu.h"

using namespace pe;

namespace {

// The script is 22 lines long but yields 21 commands, as the comment line gives none. The indexes
// below count commands from 0, so inserting a line shifts the ones after it.
TEST(ReplayScript, ParsesEveryCommandAndSkipsComments) {
    std::istringstream in(
        "# a comment\n"
        "frames 3\n"
        "wait 0.5   # trailing comment\n"
        "down 10 20\nmove 11 21\nup 12 22\ncancel 1 2\n"
        "drag 0 0 100 50 10\n"
        "key back\nkey menu\nbackground\nforeground\nroute 4\n"
        "set isSFXEnable isSFXEnabletrue\n"
        "set empty\n"
        "dump\nshot out dir/a b.png\n"
        "resize 1024 768\n"
        "down2 5 6\nmove2 7 8\nup2 9 10\ncancel2 3 4\n");
    std::string error;
    auto cmds = parseScript(in, error);
    ASSERT_TRUE(cmds) << error;
    ASSERT_EQ(cmds->size(), 21u);
    EXPECT_EQ((*cmds)[17].name, "down2");
    EXPECT_EQ((*cmds)[18].numbers, (std::vector<double>{7, 8}));
    EXPECT_EQ((*cmds)[1].numbers, std::vector<double>{0.5});
    EXPECT_EQ((*cmds)[6].numbers, (std::vector<double>{0, 0, 100, 50, 10}));
    EXPECT_EQ((*cmds)[12].text, "isSFXEnable");
    EXPECT_EQ((*cmds)[12].text2, "isSFXEnabletrue");
    // A set without a value is accepted and stores an empty text.
    EXPECT_EQ((*cmds)[13].text2, "");
    // The file name is the rest of the line, so it may contain spaces.
    EXPECT_EQ((*cmds)[15].text, "out dir/a b.png");
    EXPECT_EQ((*cmds)[15].line, 17);
    EXPECT_EQ((*cmds)[16].numbers, (std::vector<double>{1024, 768}));
}

TEST(ReplayScript, FaultsNameTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 2\njump 3\n", "line 2: unknown command"},
        {"down 10\n", "line 1: missing number"},
        {"frames 1.5\n", "line 1: frames needs a whole number"},
        {"\n\nwait x\n", "line 3: bad number 'x'"},
        {"move 1 2 3\n", "line 1: unexpected '3'"},
        {"key home\n", "line 1: key must be back or menu"},
        {"drag 0 0 1 1 0\n", "line 1: drag needs a whole number of moves"},
        {"shot\n", "line 1: shot needs a file name"},
        {"up nan 3\n", "line 1: bad number 'nan'"},
        {"resize 1024 0\n", "line 1: resize needs a width and a height in whole pixels"},
        {"resize 1024.5 768\n", "line 1: resize needs a width and a height in whole pixels"},
        {"resize 9000 768\n", "line 1: resize needs a width and a height in whole pixels"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        std::string error;
        EXPECT_FALSE(parseScript(in, error)) << c.script;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(ReplayCommandLine, BadScriptOrOptionsExitWithTwoBeforeRunning) {
    test::TempDir dir;
    std::ofstream(dir / "bad.txt") << "frames 1\nbogus\n";
    bool started = false;
    HeadlessHooks hooks;
    // Would record that the app was launched; it must stay false through all four calls.
    hooks.start = [&] { started = true; };
    EXPECT_EQ(runReplayCommandLine({"--headless", "--script", (dir / "bad.txt").string()}, hooks), 2);
    EXPECT_EQ(runReplayCommandLine({"--headless", "--script", (dir / "none.txt").string()}, hooks), 2);
    EXPECT_EQ(runReplayCommandLine({"--headless", "--script", "x", "--screen", "12"}, hooks), 2);
    EXPECT_EQ(runReplayCommandLine({"--headless", "--script", "x", "--seed", "-1"}, hooks), 2);
    EXPECT_FALSE(started);
}

// A tiny app for the driver: one scene with a sprite whose image is
// missing, a menu item, and a state of its own.
class ProbeLayer : public Layer, public StateReporter {
public:
    static ProbeLayer* create() { return autoreleased(new ProbeLayer()); }
    // What is written here appears under "state" in the session's dump.
    void reportState(trace::Object& state) const override { state["taps"] = taps; }
    int taps = 0;
    Sprite* missing = nullptr;

private:
    ProbeLayer() {
        missing = Sprite::create("no-such-image.png");
        missing->setPosition(100, 200);
        missing->setTag(7);
        // The higher z puts the sprite after the menu in drawing order although it is added first.
        addChild(missing, 3);
        Node* face = Node::create();
        face->setContentSize({80, 40});
        auto* item = MenuItemSprite::create(face, nullptr, [this](Ref*) {
            ++taps;
            log("tapped");
        });
        item->setPosition(300, 300);
        Menu* menu = Menu::create({item});
        menu->setPosition(0, 0);
        addChild(menu);
    }
};

// Runs the probe app in a session of its own for each test, with its store and assets in a
// temporary folder. The start hook builds the scene and sets the layer pointer, which the tests
// use only after start() has returned.
class HeadlessSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.store = dir / "store.xml";
        // The folder holds no images, so the probe's sprite cannot find its file.
        o.assets = dir.path();
        o.screen = {1080, 1920};
        o.echoLogToStderr = false;
        HeadlessHooks h;
        h.start = [this] {
            Director* d = Director::getInstance();
            d->setOpenGLView(GLView::create("probe"));
            d->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::FIXED_WIDTH);
            Scene* s = Scene::create();
            layer = ProbeLayer::create();
            s->addChild(layer);
            d->runWithScene(s);
        };
        h.route = [](int n) { trace::emit("scene", {{"n", n}}); };
        // A fixed screen number, which the dump must show as "n".
        h.currentScreen = [] { return 5; };
        session = std::make_unique<HeadlessSession>(o, h);
        session->start();
    }
    void TearDown() override {
        session.reset();
        // The asset root is global, so it is cleared lest later tests look in this test's folder.
        setAssetRoot({});
    }
    test::TempDir dir;
    std::unique_ptr<HeadlessSession> session;
    ProbeLayer* layer = nullptr;
};

TEST_F(HeadlessSessionTest, TallScreenGivesA768WideWindowOfRoundedHeight) {
    // The design width of 768 is kept and the height follows the screen: 1920 * 768 / 1080 =
    // 1365.33, rounded up to 1366.
    EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{768, 1366}));
}

TEST_F(HeadlessSessionTest, MissingImageIsOneLogLineAndAZeroSizeBoxAtItsPosition) {
    auto logs = session->eventsOf("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("no-such-image.png"), std::string::npos);
    // The anchor offset is a fraction of the size, so with a size of zero the box starts exactly
    // at the position.
    EXPECT_EQ(layer->missing->getBoundingBox(), (Rect{100, 200, 0, 0}));
    EXPECT_EQ(missingAssetsReported(), std::vector<std::string>{"no-such-image.png"});
}

TEST_F(HeadlessSessionTest, DumpDescribesTheSceneGraphAndTheScreensState) {
    // Hits the middle of the probe's item, so its callback raises taps to 1 before the dump is
    // taken.
    session->tap({300, 300});
    trace::Object d = session->dump();
    EXPECT_EQ(d["ev"], "dump");
    EXPECT_EQ(d["scene"], "ProbeLayer");
    EXPECT_EQ(d["n"], 5);
    EXPECT_EQ(d["state"]["taps"], 1);
    const auto& nodes = d["nodes"];
    // Scene, layer, menu, item and sprite make five. The bound is loose because the item's own
    // picture may be listed as well, and the sprite is therefore taken from the end.
    ASSERT_GE(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]["kind"], "scene");
    EXPECT_EQ(nodes[1]["kind"], "layer");
    // Children in drawing order: the menu (z 0) before the sprite (z 3).
    EXPECT_EQ(nodes[2]["kind"], "menu");
    EXPECT_EQ(nodes[3]["kind"], "item");
    // The item is centred on (300, 300): 300 - 80 / 2 = 260 and 300 - 40 / 2 = 280.
    EXPECT_EQ(nodes[3]["box"], (trace::Object{260, 280, 80, 40}));
    const auto& sprite = nodes.back();
    EXPECT_EQ(sprite["kind"], "sprite");
    EXPECT_TRUE(sprite["image"].is_null());
    EXPECT_EQ(sprite["tag"], 7);
    EXPECT_EQ(sprite["z"], 3);
    EXPECT_EQ(sprite["x"], 100);
    EXPECT_EQ(sprite["actions"], 0);
}

TEST_F(HeadlessSessionTest, TraceCarriesGameTimeStoreWritesAndRoutes) {
    // Drops what starting the app has logged, such as the missing image, so that the count below
    // covers only this test.
    session->clearEvents();
    session->wait(0.5);
    // Markup characters and quotes must come back unchanged, both in the trace and from the store.
    session->setStored("k", "v <&> \"q\"");
    session->route(3);
    layer->missing->runAction(MoveBy::create(1, {10, 0}));
    session->frames(30);
    auto events = session->events();
    // One event from the store write and one from the route hook; the wait, the action and the
    // frames add none.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["ev"], "store");
    EXPECT_EQ(events[0]["value"], "v <&> \"q\"");
    EXPECT_DOUBLE_EQ(events[0]["t"].get<double>(), 0.5);
    EXPECT_EQ(events[1]["ev"], "scene");
    EXPECT_EQ(session->stored("k"), "v <&> \"q\"");
    // Thirty frames of 1/60 s are half of the one second move, so x goes from 100 to 100 + 10 / 2
    // = 105.
    EXPECT_NEAR(layer->missing->getPositionX(), 105, 0.01);
}

TEST_F(HeadlessSessionTest, DragMovesEvenlyWithAFrameAfterEachMove) {
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        // Claims the touch; without this the moves and the end would not be delivered here.
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    double before = session->time();
    session->drag({0, 0}, {40, 20}, 4);
    // Four moves split (40, 20) into steps of (10, 5). The last point appears twice because the
    // release happens where the last move ended.
    std::vector<Vec2> expect{{0, 0}, {10, 5}, {20, 10}, {30, 15}, {40, 20}, {40, 20}};
    EXPECT_EQ(seen, expect);
    // One frame for each of the four moves and none for the press or the release.
    EXPECT_NEAR(session->time() - before, 4.0 / 60, 1e-6);
}

// The "...2" commands are a second finger beside the first: its own touch,
// its moves and its end never reach the first finger's touch.
TEST_F(HeadlessSessionTest, SecondFingerCommandsTouchAsFingerOne) {
    std::vector<std::string> seen;
    // Logs the phase, the finger's id and x as a whole number, enough to tell the two fingers
    // apart.
    auto note = [&](const char* phase, Touch* t) {
        seen.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " " +
                       std::to_string(static_cast<int>(t->getLocation().x)));
    };
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        note("began", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { note("moved", t); };
    l->onTouchEnded = [&](Touch* t, Event*) { note("ended", t); };
    l->onTouchCancelled = [&](Touch* t, Event*) { note("cancelled", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    // The fingers are interleaved on purpose: finger one lifts while finger zero is still down,
    // and comes back after both are up with the same id 1.
    std::istringstream in("down 10 0\ndown2 20 0\nmove2 21 0\nmove 11 0\nup2 22 0\nup 12 0\n"
                          "down2 30 0\ncancel2 31 0\n");
    std::string error;
    auto cmds = parseScript(in, error);
    ASSERT_TRUE(cmds) << error;
    // Goes through the parser and runCommand rather than the session's own methods, so the script
    // names are tested down to the touches.
    for (const ScriptCommand& c : *cmds) runCommand(*session, c);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 10", "began 1 20", "moved 1 21", "moved 0 11", "ended 1 22",
                                              "ended 0 12", "began 1 30", "cancelled 1 31"}));
}

}  // namespace

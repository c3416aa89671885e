/*
 * Plays scripted touches against widgets and buttons and compares what their handlers heard, how
 * they look and what lies behind them with what is expected. A test places a widget in the scene,
 * hooks it up with record(), then sends touch phases through the fixture; the handler's calls
 * gather in the shared events list as the tag and the event, such as "7 began". That list is
 * cleared wherever one test runs several cases, since it outlives the widgets. The button tests
 * add a temporary asset root, so that image names resolve to small fixture pictures of known size.
 */
#include <functional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/ui/Button.h"

using namespace pe;
using pe::test::WidgetTest;

namespace {

// A touchable widget of 100 x 50 centred on (200, 300), tag 7.
ui::Widget* addTarget(Node* parent) {
    ui::Widget* w = ui::Widget::create();
    w->setTouchEnabled(true);
    w->setContentSize({100, 50});
    w->setPosition(200, 300);
    w->setTag(7);
    parent->addChild(w);
    return w;
}

// One row of the touch table: the steps are sent in order, and expected is the complete list of
// events, so an extra event fails as well as a missing one. An empty list means the widget never
// took the touch.
struct TouchPath {
    const char* name;
    std::vector<std::pair<TouchPhase, Vec2>> steps;
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(WidgetTest, HandlerHearsEachEventAndEndedOnlyOnReleaseInside) {
    // The target box spans x 150 to 250 and y 275 to 325, so edge is exactly its far corner (200 +
    // 50, 300 + 25) and must still count as inside, while out is 150 units right of the centre.
    const Vec2 in{200, 300}, edge{250, 325}, out{400, 300};
    const std::vector<TouchPath> paths = {
        {"tap", {{TouchPhase::Began, in}, {TouchPhase::Ended, in}}, {"7 began", "7 ended"}},
        {"tap on the box's corner", {{TouchPhase::Began, edge}, {TouchPhase::Ended, edge}}, {"7 began", "7 ended"}},
        {"slide inside",
         {{TouchPhase::Began, in}, {TouchPhase::Moved, {220, 310}}, {TouchPhase::Ended, {220, 310}}},
         {"7 began", "7 moved", "7 ended"}},
        {"slide off and lift outside",
         {{TouchPhase::Began, in}, {TouchPhase::Moved, out}, {TouchPhase::Ended, out}},
         {"7 began", "7 moved", "7 canceled"}},
        {"lift outside without a move", {{TouchPhase::Began, in}, {TouchPhase::Ended, out}}, {"7 began", "7 canceled"}},
        {"slide off and back in",
         {{TouchPhase::Began, in}, {TouchPhase::Moved, out}, {TouchPhase::Moved, in}, {TouchPhase::Ended, in}},
         {"7 began", "7 moved", "7 moved", "7 ended"}},
        {"touch lost", {{TouchPhase::Began, in}, {TouchPhase::Cancelled, in}}, {"7 began", "7 canceled"}},
        {"begins outside", {{TouchPhase::Began, out}, {TouchPhase::Moved, in}, {TouchPhase::Ended, in}}, {}},
    };
    for (const TouchPath& path : paths) {
        SCOPED_TRACE(path.name);
        ui::Widget* w = addTarget(scene);
        record(w);
        events.clear();
        for (auto [phase, at] : path.steps) touch(phase, at);
        EXPECT_EQ(events, path.expected);
        // Checked after every path, so a highlight may not survive a cancelled touch, a lift
        // outside or a touch that began elsewhere.
        EXPECT_FALSE(w->isHighlighted());
        w->removeFromParent();
    }
}

TEST_F(WidgetTest, HighlightFollowsTheFingerOverTheBox) {
    ui::Widget* w = addTarget(scene);
    down({200, 300});
    EXPECT_TRUE(w->isHighlighted());
    // Leaving the box drops only the highlight: the touch still belongs to the widget, so coming
    // back lights it again without a new press.
    move({400, 300});
    EXPECT_FALSE(w->isHighlighted());
    move({210, 300});
    EXPECT_TRUE(w->isHighlighted());
    up({210, 300});
    EXPECT_FALSE(w->isHighlighted());
}

TEST_F(WidgetTest, WidgetsThatCannotBeTouchedLetTheTouchThrough) {
    const std::vector<std::pair<const char*, std::function<void(ui::Widget*)>>> cases = {
        {"scale 0", [](ui::Widget* w) { w->setScale(0); }},
        {"parent at scale 0", [](ui::Widget* w) { w->getParent()->setScale(0); }},
        {"invisible", [](ui::Widget* w) { w->setVisible(false); }},
        {"invisible parent", [](ui::Widget* w) { w->getParent()->setVisible(false); }},
        {"touch disabled", [](ui::Widget* w) { w->setTouchEnabled(false); }},
        {"disabled", [](ui::Widget* w) { w->setEnabled(false); }},
    };
    for (const auto& [name, hide] : cases) {
        SCOPED_TRACE(name);
        // Behind the widget: a listener that claims whatever reaches it.
        Node* holder = Node::create();
        // A new holder for each case gives the parent cases something to scale or hide other than
        // the scene, and takes that change away with it.
        scene->addChild(holder);
        int behind = 0;
        auto* l = EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true, so a count of 1 means the
        // touch got past the widget exactly once.
        l->onTouchBegan = [&](Touch*, Event*) { return ++behind, true; };
        dispatcher().addEventListenerWithSceneGraphPriority(l, scene);
        ui::Widget* w = addTarget(holder);
        record(w);
        events.clear();
        hide(w);
        // The widget's own position: a zero-size box there would still
        // contain the point, so this is where a hidden widget could leak.
        down({200, 300});
        up({200, 300});
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(behind, 1);
        // The handler refers to this pass's local counter, so the listener has to go before the
        // pass ends; left in place it would also claim the next case's touch.
        dispatcher().removeEventListener(l);
        holder->removeFromParent();
    }
}

TEST_F(WidgetTest, ClaimedTouchIsSwallowed) {
    int behind = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++behind, true; };
    // Registered before the widget exists, so the widget can come first only by its place in the
    // scene graph, not by order of registration.
    dispatcher().addEventListenerWithSceneGraphPriority(l, scene);
    addTarget(scene);
    down({200, 300});
    up({200, 300});
    EXPECT_EQ(behind, 0);
}

TEST_F(WidgetTest, WidgetAddedBeforeTheSceneRunsTakesTouchesOnceItEnters) {
    Director::reset();
    scene = Scene::create();
    ui::Widget* w = addTarget(scene);
    record(w);
    // Tag, touch switch and handler were all set while the scene was not yet running; they must
    // take effect from here on without being set again.
    Director::getInstance()->runWithScene(scene);
    down({200, 300});
    up({200, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"7 began", "7 ended"}));
}

// --- buttons -----------------------------------------------------------------

class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        savedRoot = assetRoot();
        setAssetRoot(std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "tests/fixtures/images");
    }
    void TearDown() override {
        // The asset root is shared by the whole process, so it is put back for whichever test runs
        // next.
        setAssetRoot(savedRoot);
        WidgetTest::TearDown();
    }
    // The sprites a button shows now.
    static std::vector<std::string> shownImages(const ui::Button* b) {
        std::vector<std::string> shown;
        // Children that are not sprites are skipped, and hidden sprites are left out, so comparing
        // with a one-name list also proves that the button's other pictures are hidden.
        for (Node* n : b->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n); s && s->isVisible()) shown.push_back(s->getImageName());
        return shown;
    }
    std::filesystem::path savedRoot;
};

TEST_F(ButtonTest, SizedByItsNormalImageAndShowsThePressedOneWhileHeld) {
    ui::Button* b = ui::Button::create("wide_300x17.png", "red_3x2.png");
    b->setPosition(400, 500);
    b->setTag(3);
    scene->addChild(b);
    record(b);
    EXPECT_EQ(b->getContentSize(), (Size{300, 17}));
    // Centred on the position: 400 - 300 / 2 = 250 and 500 - 17 / 2 = 491.5.
    EXPECT_EQ(b->getBoundingBox(), (Rect{250, 491.5f, 300, 17}));
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"wide_300x17.png"}));

    down({540, 500});  // near the right end: the pressed image is far smaller
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"red_3x2.png"}));
    // The box ends at x = 550, so 700 is outside and 540 inside. The touch is held throughout,
    // which is why the events show two moves and a single began.
    move({700, 500});
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"wide_300x17.png"}));
    move({540, 500});
    up({540, 500});
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"wide_300x17.png"}));
    EXPECT_EQ(events, (std::vector<std::string>{"3 began", "3 moved", "3 moved", "3 ended"}));

    NodeDescription d = b->describe();
    EXPECT_STREQ(d.kind, "button");
    EXPECT_EQ(d.image, "wide_300x17.png");
}

TEST_F(ButtonTest, ReloadedImagesResizeTheButton) {
    ui::Button* b = ui::Button::create("wide_300x17.png", "wide_300x17.png");
    scene->addChild(b);
    // The size must drop from 300 x 17 to 3 x 2, and the single shown name proves that the earlier
    // picture does not linger.
    b->loadTextures("red_3x2.png", "red_3x2.png");
    EXPECT_EQ(b->getContentSize(), (Size{3, 2}));
    EXPECT_EQ(b->describe().image, "red_3x2.png");
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"red_3x2.png"}));
}

TEST_F(ButtonTest, MissingImageLogsOnceAndLeavesAnUntouchableEmptyButton) {
    std::vector<std::string> lines;
    setLogToStderr(false);
    // The sink writes to a local vector, so it is removed as soon as the button is created. Both
    // states name the same absent file, yet one line is expected.
    int sink = addLogSink([&](std::string_view line) { lines.emplace_back(line); });
    ui::Button* b = ui::Button::create("no_such_button.png", "no_such_button.png");
    removeLogSink(sink);
    setLogToStderr(true);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_button.png"), std::string::npos);
    EXPECT_EQ(b->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(b->describe().image, "");
    b->setPosition(100, 100);
    scene->addChild(b);
    record(b);
    // Pressed exactly at the button's position, the one point an empty box could still claim.
    down({100, 100});
    up({100, 100});
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, DisabledButtonShowsItsDisabledImage) {
    ui::Button* b = ui::Button::create("wide_300x17.png", "", "red_3x2.png");
    scene->addChild(b);
    // The picture has to change with the enabled state in both directions, without any touch.
    b->setEnabled(false);
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"red_3x2.png"}));
    b->setEnabled(true);
    EXPECT_EQ(shownImages(b), (std::vector<std::string>{"wide_300x17.png"}));
}

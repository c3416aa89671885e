#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/io/Assets.h"
#include "engine/core/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

using namespace pe;
using pe::test::WidgetTest;
using Direction = ui::ListView::Direction;

namespace {

// The tests fill this by position, so the order of the fields matters. Padding reads left, top,
// right, bottom: with {30, 20, 30, 10} the last item of a column sits at y = 10.
struct ListSpec {
    Direction direction = Direction::VERTICAL;
    Size viewport;
    float margin = 0;
    ui::Padding padding;
    std::vector<Size> items;
};

}  // namespace

class ListViewTest : public WidgetTest {
protected:
    // A list at (100, 200) of touchable plain widgets tagged 0, 1, ...
    ui::ListView* makeList(const ListSpec& desc) {
        ui::ListView* list = ui::ListView::create();
        list->setContentSize(desc.viewport);
        list->setPosition(100, 200);
        list->setBounceEnabled(true);
        list->setItemsMargin(desc.margin);
        list->setPadding(desc.padding.left, desc.padding.top, desc.padding.right, desc.padding.bottom);
        list->setDirection(desc.direction);
        scene->addChild(list);
        for (size_t i = 0; i < desc.items.size(); ++i) {
            ui::Widget* item = ui::Widget::create();
            item->setTouchEnabled(true);
            item->setContentSize(desc.items[i]);
            // The tag is the number in the recorded strings: item 3 gives "3 began".
            item->setTag(static_cast<int>(i));
            record(item);
            list->pushBackCustomItem(item);
        }
        return list;
    }
    // The thumbnail column: 10 items of 100 x 100 in a 160 x 460 viewport;
    // its inner container is 1480 high, at the top when at y = -1020.
    ui::ListView* column() {
        // The inner height is 20 + 10 * 100 + 9 * 50 + 10 = 1480, and 460 - 1480 = -1020 puts its
        // top at the viewport's top.
        return makeList({Direction::VERTICAL, {160, 460}, 50, {30, 20, 30, 10}, std::vector<Size>(10, {100, 100})});
    }
    static constexpr float kColumnTop = -1020;
    // The middle of the column's first item while the column is at its top.
    static constexpr Vec2 kFirstItem{180, 590};

    static float innerY(const ui::ListView* list) { return list->getInnerContainerPosition().y; }
};

TEST_F(ListViewTest, ItemsFollowEachOtherWithMarginsAndPadding) {
    struct Case {
        const char* name;
        ListSpec desc;
        std::vector<Vec2> corners;  // items' lower-left corners in the inner container
        Size inner;
        Vec2 innerPosition;
    };
    // The tall column is 20 + 5 * 100 + 4 * 50 + 10 = 730 high, so it starts at 460 - 730 = -270.
    // Content shorter than the viewport gets an inner container as large as the viewport, which
    // puts the first item at 500 - 100 = 400. In the row, a 300 high item sits at (602 - 300) / 2
    // = 151.
    const std::vector<Case> cases = {
        {"column taller than its viewport",
         {Direction::VERTICAL, {160, 460}, 50, {30, 20, 30, 10}, std::vector<Size>(5, {100, 100})},
         {{30, 610}, {30, 460}, {30, 310}, {30, 160}, {30, 10}},
         {160, 730},
         {0, -270}},
        {"column shorter than its viewport starts at the top",
         {Direction::VERTICAL, {200, 500}, 10, {}, {{50, 100}, {80, 60}}},
         {{0, 400}, {0, 330}},
         {200, 500},
         {0, 0}},
        {"row of mixed sizes, centred across",
         {Direction::HORIZONTAL, {768, 602}, 50, {30, 0, 30, 0}, {{400, 300}, {100, 200}, {300, 100}}},
         {{30, 151}, {480, 201}, {630, 251}},
         {960, 602},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = makeList(c.desc);
        std::vector<ui::Widget*> items = list->getItems();
        ASSERT_EQ(items.size(), c.corners.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->getTag(), static_cast<int>(i));
            EXPECT_EQ(items[i]->getBoundingBox().origin, c.corners[i]) << "item " << i;
        }
        EXPECT_EQ(list->getInnerContainerSize(), c.inner);
        EXPECT_EQ(list->getInnerContainerPosition(), c.innerPosition);
        // In the world the list's position is the viewport's lower-left corner.
        EXPECT_EQ(items[0]->getWorldBoundingBox().origin, Vec2(100, 200) + c.innerPosition + c.corners[0]);
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, ItemResizeLaysTheColumnOutAgainKeepingItsTop) {
    ui::ListView* list = makeList({Direction::VERTICAL, {100, 200}, 10, {}, std::vector<Size>(3, {100, 100})});
    // 3 * 100 + 2 * 10 = 320 high in a viewport of 200.
    ASSERT_EQ(innerY(list), -120);
    list->getItem(1)->setContentSize({100, 150});
    // No frame has run since the resize, so the new layout must already show when it is read. The
    // extra 50 of height moves the container down by 50, from -120 to -170, which keeps the top in
    // place.
    EXPECT_EQ(list->getInnerContainerSize(), (Size{100, 370}));
    EXPECT_EQ(list->getItem(2)->getBoundingBox().origin, (Vec2{0, 0}));
    EXPECT_EQ(list->getItem(1)->getBoundingBox().origin, (Vec2{0, 110}));
    EXPECT_EQ(innerY(list), -170);
}

TEST_F(ListViewTest, DragAlongTheListScrollsItAndCancelsTheItemUnderTheFinger) {
    struct Case {
        const char* name;
        Direction direction;
        Vec2 travel;
        Vec2 innerMove;
    };
    const std::vector<Case> cases = {
        {"column dragged up", Direction::VERTICAL, {0, 100}, {0, 100}},
        {"row dragged left", Direction::HORIZONTAL, {-120, 0}, {-120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ListView* list =
            makeList({c.direction, {460, 460}, 50, {30, 20, 30, 10}, std::vector<Size>(10, {100, 100})});
        Vec2 start = list->getInnerContainerPosition();
        Vec2 onFirst = list->getItem(0)->getWorldPosition();
        events.clear();
        // The last argument leaves the finger down. The position has to be read before up(),
        // because a release can start a glide.
        drag(onFirst, onFirst + c.travel, 5, false);
        EXPECT_EQ(list->getInnerContainerPosition(), start + c.innerMove);
        up(onFirst + c.travel);
        // There is no "moved" between the two: the list takes the touch over at the first step of
        // the drag.
        EXPECT_EQ(events, (std::vector<std::string>{"0 began", "0 canceled"}));
        // The next list is built at the same place, so this one must go or it would share the
        // touches.
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, SmallOrSidewaysMovesLeaveTheTapToTheItem) {
    ui::ListView* list = column();
    // 6 points along the list are too few to start a drag, and 40 points across it do not count as
    // scrolling. The finger also stays within the item, which reaches 50 points to each side, so
    // the tap ends normally.
    for (Vec2 wobble : {Vec2{0, 6}, Vec2{40, 0}}) {
        events.clear();
        down(kFirstItem);
        move(kFirstItem + wobble);
        frames(1);
        up(kFirstItem + wobble);
        // Time for an unwanted glide to show before the position is checked.
        frames(30);
        EXPECT_EQ(events, (std::vector<std::string>{"0 began", "0 moved", "0 ended"}));
        EXPECT_EQ(innerY(list), kColumnTop);
    }
}

TEST_F(ListViewTest, ReleasedDragGlidesOnSlowingDownAndStaysWithinTheEnds) {
    ui::ListView* list = column();
    drag(kFirstItem, kFirstItem + Vec2{0, 100}, 5);
    float released = innerY(list);
    frames(1);
    float afterOneFrame = innerY(list);
    EXPECT_GT(afterOneFrame, released);
    frames(5);
    // The distance covered in five frames; the check below takes it off the total to get the
    // distance of the next five.
    float step = innerY(list) - afterOneFrame;
    frames(5);
    EXPECT_LT(innerY(list) - afterOneFrame - step, step);  // slower in the second five frames
    frames(240);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_LE(innerY(list), 0);

    // A hard fling towards the bottom end overshoots, then settles on the end.
    drag(kFirstItem, kFirstItem + Vec2{0, 400}, 4);
    frames(300);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_FLOAT_EQ(innerY(list), 0);
}

TEST_F(ListViewTest, DragPastAnEndBouncesBackOnlyWhenBounceIsOn) {
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce on" : "bounce off");
        ui::ListView* list = column();
        list->setBounceEnabled(bounce);
        // Pulling the top of the column downwards: past its top end.
        drag(kFirstItem, kFirstItem - Vec2{0, 100}, 5, false);
        // With bounce on, 100 points of pull move the column only 50, to -1070; with it off the
        // column stays at its end.
        EXPECT_FLOAT_EQ(innerY(list), bounce ? kColumnTop - 50 : kColumnTop);  // half the pull past the end
        up(kFirstItem - Vec2{0, 100});
        frames(30);
        EXPECT_FLOAT_EQ(innerY(list), kColumnTop);
        EXPECT_FALSE(list->isScrolling());
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, ScrollToTopTakesItsTimeAndSlowsDownWhenAttenuated) {
    for (bool attenuated : {true, false}) {
        SCOPED_TRACE(attenuated ? "attenuated" : "linear");
        ui::ListView* list = column();
        // Below its bottom end, as a wardrobe column starts its glide.
        Size inner = list->getInnerContainerSize();
        // Gives (0, 1020). The normal range is -1020 to 0, so a position set from code may lie
        // outside it and is not pulled back at once.
        list->setInnerContainerPosition({160 - inner.width, inner.height - 460});
        ASSERT_EQ(innerY(list), 1020);
        list->scrollToTop(5, attenuated);
        // Half of the 5 seconds at 60 frames a second. A linear scroll from 1020 to -1020 is then
        // at 0, while a slowing one has covered more than half the way.
        frames(150);
        if (attenuated) EXPECT_LT(innerY(list), -500);  // well past the middle at half time
        else EXPECT_NEAR(innerY(list), 0, 1);
        // 299 of the 300 frames: still under way, so the next one has to finish it.
        frames(149);
        EXPECT_TRUE(list->isScrolling());
        frames(1);
        EXPECT_FLOAT_EQ(innerY(list), kColumnTop);
        EXPECT_FALSE(list->isScrolling());
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, FingerStopsAScrollAndTheReleaseBouncesIntoRange) {
    ui::ListView* list = column();
    list->setInnerContainerPosition({0, 1020});
    list->scrollToTop(5, true);
    frames(60);
    float caught = innerY(list);
    ASSERT_GT(caught, 0);  // still past the bottom end
    // Inside the viewport, which spans 100..260 by 200..660.
    down({150, 400});
    frames(30);
    // An exact comparison: while the finger is held, neither the old scroll nor a bounce may move
    // the list.
    EXPECT_EQ(innerY(list), caught);
    up({150, 400});
    frames(30);
    // The release does not resume the scroll to the top; the list settles on the nearest end
    // instead.
    EXPECT_FLOAT_EQ(innerY(list), 0);
}

// A finger landing on a gliding list stops it and the item under it, where
// the list was drawn, is chosen at once, however early in the glide. Only a
// list moving more than a quarter of an item's pitch (150 points here) a
// frame is stopped without a choice, as lists on phones do: the item under
// the finger hears began and canceled, never ended; on the still list the
// next tap chooses.
TEST_F(ListViewTest, AFingerOnAMovingListChoosesTheItemUnderItUnlessTheListIsTooFast) {
    // A finger on the column's middle, moved up or down to land on an item.
    auto fingerOnAnItem = [](ui::ListView* list, std::string& tag) {
        for (float dy = 0; dy < 150; dy += 5)
            for (Vec2 p : {Vec2{180, 430 + dy}, Vec2{180, 430 - dy}})
                for (ui::Widget* item : list->getItems())
                    if (item->getWorldBoundingBox().containsPoint(p)) {
                        tag = std::to_string(item->getTag());
                        return p;
                    }
        return Vec2{};
    };
    struct Case {
        const char* name;
        float scrollSeconds;
        int framesIntoTheScroll;
        bool caught;
    };
    for (const Case& c : {Case{"0.05 s into a 5 s glide, 600 points a second (10 a frame)", 5, 3, false},
                          Case{"0.8 s in, 430 points a second", 5, 48, false},
                          Case{"4.5 s in, 6 points a second", 5, 270, false},
                          Case{"0.05 s into a 0.5 s scroll, 83 points a frame", 0.5f, 3, true},
                          Case{"0.25 s in, 26 points a frame", 0.5f, 15, false}}) {
        SCOPED_TRACE(c.name);
        ui::ListView* list = column();
        list->setInnerContainerPosition({0, 0});  // the bottom end: the glide stays in range
        list->scrollToTop(c.scrollSeconds, true);
        frames(c.framesIntoTheScroll);
        std::string under;
        const Vec2 finger = fingerOnAnItem(list, under);
        events.clear();
        down(finger);
        float caughtAt = innerY(list);
        frames(3);  // the finger rests a moment, as a tap does
        up(finger);
        frames(10);
        EXPECT_EQ(innerY(list), caughtAt) << "the finger stopped the glide";
        if (c.caught) {
            EXPECT_EQ(events, (std::vector<std::string>{under + " began", under + " canceled"}));
            events.clear();
            down(finger);
            up(finger);
        }
        EXPECT_EQ(events, (std::vector<std::string>{under + " began", under + " ended"}));
        list->removeFromParent();
    }
    // A released fling glides fast (3600 points a second, 60 a frame): a tap
    // catches it the same way.
    ui::ListView* list = column();
    list->setInnerContainerPosition({0, -500});
    drag({150, 200}, {150, 380}, 3);
    ASSERT_TRUE(list->isScrolling());
    std::string under;
    const Vec2 finger = fingerOnAnItem(list, under);
    events.clear();
    down(finger);
    up(finger);
    EXPECT_EQ(events, (std::vector<std::string>{under + " began", under + " canceled"}));
}

TEST_F(ListViewTest, ItemPartsOutsideTheViewportTakeNoTouches) {
    // Item 3 starts at 1480 - 20 - 100 - 3 * 150 = 910 in the container, which is 200 - 990 + 910
    // = 120 in the world.
    column()->setInnerContainerPosition({0, kColumnTop + 30});
    // Item 3 now spans y 120..220 in the world; the viewport starts at 200.
    for (auto [at, expected] : {std::pair{Vec2{180, 210}, std::vector<std::string>{"3 began", "3 ended"}},
                                std::pair{Vec2{180, 150}, std::vector<std::string>{}}}) {
        events.clear();
        down(at);
        up(at);
        EXPECT_EQ(events, expected) << "at y " << at.y;
    }
}

// --- drawing --------------------------------------------------------------------

namespace {

// Records every draw call with the clip in force.
class RecordingRenderer : public Renderer {
public:
    struct Draw {
        std::string texture;
        bool clipped;
        Rect clip;
    };
    bool drawsPixels() const override { return true; }
    void drawTriangles(const Texture* texture, const Vertex*, int, const int*, int, BlendFunc) override {
        // A draw without a texture is recorded under an empty name. The clip is the innermost
        // rectangle as it was pushed, not cut down by the outer ones.
        draws.push_back({texture ? texture->getName() : "", !clips.empty(), clips.empty() ? Rect{} : clips.back()});
    }
    void pushClipRect(Rect r) override { clips.push_back(r); }
    void popClipRect() override { clips.pop_back(); }

    std::vector<Draw> draws;
    // A stack: each pop must match a push, and the draw test checks that nothing is left after the
    // frame.
    std::vector<Rect> clips;
};

}  // namespace

TEST_F(ListViewTest, DrawsOnlyItemsInItsViewportClippedAndAboveItsSiblings) {
    // The root is shared by the whole process, so it is put back at the end.
    std::filesystem::path savedRoot = assetRoot();
    setAssetRoot(std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "tests/fixtures/images");
    auto owned = std::make_unique<RecordingRenderer>();
    // The director takes ownership below; this pointer stays good as long as it keeps the
    // renderer.
    RecordingRenderer* renderer = owned.get();
    Director::getInstance()->setRenderer(std::move(owned));

    ui::ListView* list = ui::ListView::create();
    list->setContentSize({300, 50});
    list->setPosition(100, 100);
    // Lifts the list above the sibling, which comes later in the tree and would otherwise be drawn
    // on top.
    list->setGlobalZOrder(200);
    scene->addChild(list);
    // Rows 17 high from y 150 down: rows 0 and 1 inside, row 2 across the
    // bottom edge, rows 3 to 9 below it.
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(ui::Button::create("wide_300x17.png"));
    Sprite* sibling = Sprite::create("red_3x2.png");  // after the list in the tree
    sibling->setPosition(120, 120);
    scene->addChild(sibling);

    frames(1);
    // The sibling plus rows 0 to 2. Row 2 spans y 99..116 and still shows above the edge at 100,
    // while the rows below it are not drawn at all.
    ASSERT_EQ(renderer->draws.size(), 4u);
    EXPECT_EQ(renderer->draws[0].texture, "red_3x2.png");
    EXPECT_FALSE(renderer->draws[0].clipped);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(renderer->draws[i].texture, "wide_300x17.png");
        EXPECT_TRUE(renderer->draws[i].clipped);
        EXPECT_EQ(renderer->draws[i].clip, (Rect{100, 100, 300, 50}));
    }
    EXPECT_TRUE(renderer->clips.empty());
    setAssetRoot(savedRoot);
}

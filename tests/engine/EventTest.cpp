/*
 * Checks how touches and keys travel from the director's dispatcher to listeners tied to scene
 * nodes, and how a menu turns touches into item callbacks. The touch tests attach listeners that
 * append what they hear to a shared log, send touch phases by hand and compare the log with the
 * expected order. The menu fixture sends its touches through the same helper but collects the tags
 * of the items that acted. Setup starts each test with a new director and scene.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Event.h"
#include "engine/ui/Menu.h"

using namespace pe;
using pe::test::EngineTest;

class EventTest : public EngineTest {
protected:
    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }
    // Sends one phase of finger 0 straight to the dispatcher, with no main loop frame, and then
    // drains the pool itself. An object from create() that nothing has retained by then is
    // released here, so attach or retain it before the first touch.
    void touch(TouchPhase p, Vec2 at) {
        dispatcher().dispatchTouch(p, 0, at);
        AutoreleasePool::instance().drain();
    }
    // A listener on `node` that logs what it receives under `name`.
    EventListenerTouchOneByOne* listen(Node* node, std::string name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The lambdas outlive this call, so name and claims are captured by copy; the return value
        // tells the dispatcher whether this listener wants the rest of the touch.
        l->onTouchBegan = [=, this](Touch* t, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [=, this](Touch* t, Event*) {
            // The casts to int keep the log short: 10, where a float would print as 10.000000.
            log.push_back(name + " moved from " + std::to_string(int(t->getPreviousLocation().x)) + " to " +
                          std::to_string(int(t->getLocation().x)));
        };
        l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [=, this](Touch*, Event*) { log.push_back(name + " cancelled"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(EventTest, FrontMostListenerFirstAndOnlyClaimersGetTheRest) {
    Node* back = box({0, 0}, {1, 1});
    Node* front = box({0, 0}, {1, 1});
    // Neither listener swallows, so a claim by one does not keep the touch from the other. The
    // front one is asked first and declines, and so hears no more than its began.
    listen(back, "back", true, false);
    listen(front, "front", false, false);
    touch(TouchPhase::Began, {10, 10});
    touch(TouchPhase::Moved, {20, 10});
    // The previous location is that of the last event, not of the touch's start: this move reads
    // 20 to 35, not 10 to 35.
    touch(TouchPhase::Moved, {35, 10});
    touch(TouchPhase::Ended, {35, 10});
    std::vector<std::string> expect{"front began", "back began", "back moved from 10 to 20",
                                    "back moved from 20 to 35", "back ended"};
    EXPECT_EQ(log, expect);
}

TEST_F(EventTest, SwallowingClaimStopsListenersBehind) {
    Node* back = box({0, 0}, {1, 1});
    Node* front = box({0, 0}, {1, 1});
    front->setLocalZOrder(-5);  // drawn first: now behind
    listen(back, "back", true, true);
    listen(front, "front", true, true);
    touch(TouchPhase::Began, {0, 0});
    touch(TouchPhase::Ended, {0, 0});
    // Both would claim and swallow, so whichever is asked first takes the whole touch and the
    // other logs nothing, not even a began.
    std::vector<std::string> expect{"back began", "back ended"};
    EXPECT_EQ(log, expect);
}

TEST_F(EventTest, TheOrderFollowsEveryChangeOfTheTreeBetweenTouches) {
    Node* a = box({0, 0}, {1, 1});
    Node* b = box({0, 0}, {1, 1});
    listen(a, "a", true, true);
    listen(b, "b", true, true);
    // Captured by reference below: one change creates the node and the next removes its listener.
    Node* c = nullptr;
    // One step on the same tree, with the listener that must be asked first after it. The steps
    // build on each other, so their order matters: b keeps its local order of -1 once set, which
    // is why dropping its global order back to 0 puts a in front again.
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* first;
    } changes[] = {
        {"as made: the later one in front", [] {}, "b"},
        {"reordered behind", [&] { b->setLocalZOrder(-1); }, "a"},
        {"raised over the tree", [&] { b->setGlobalZOrder(5); }, "b"},
        {"lowered again", [&] { b->setGlobalZOrder(0); }, "a"},
        {"a node added in front", [&] {
             c = box({0, 0}, {1, 1});
             listen(c, "c", true, true);
         }, "c"},
        {"its listener removed", [&] { dispatcher().removeEventListenersForTarget(c); }, "a"},
        {"moved under the other, drawn after it", [&] { a->addChild(b, 1); }, "b"},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        ch.apply();
        log.clear();
        touch(TouchPhase::Began, {0, 0});
        touch(TouchPhase::Ended, {0, 0});
        // Stops here if nobody heard the touch, since front() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::string(ch.first) + " began");
    }
}

TEST_F(EventTest, ListenersOfNodesOffstageOrRemovedHearNothing) {
    Node* off = Node::create();
    // This node has no parent to hold it, and touch() drains the pool, so the test keeps its own
    // reference until the release at the end.
    off->retain();
    listen(off, "off", true, false);
    Node* gone = box({0, 0}, {1, 1});
    listen(gone, "gone", true, false);
    gone->removeFromParent();
    touch(TouchPhase::Began, {0, 0});
    touch(TouchPhase::Ended, {0, 0});
    EXPECT_TRUE(log.empty());
    off->release();
}

TEST_F(EventTest, KeyReleasedReachesKeyboardListeners) {
    auto* k = EventListenerKeyboard::create();
    std::vector<KeyCode> keys;
    k->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back(c); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, scene);
    dispatcher().dispatchKey(KeyCode::BACK, false);
    // A press, not a release, so it must add nothing to the keys.
    dispatcher().dispatchKey(KeyCode::MENU, true);
    EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::BACK});
}

class MenuTest : public EventTest {
protected:
    MenuItemSprite* item(Vec2 at, int tag) {
        Node* normal = Node::create();
        normal->setContentSize({100, 50});
        Node* pressed = Node::create();
        pressed->setContentSize({100, 50});
        pressed->setOpacity(200);
        // The callback receives the item itself as sender, and its tag is read at activation, so
        // setting the tag after creation is enough.
        auto* it = MenuItemSprite::create(normal, pressed, [this](Ref* sender) {
            activated.push_back(static_cast<Node*>(sender)->getTag());
        });
        it->setPosition(at);
        it->setTag(tag);
        return it;
    }
    std::vector<int> activated;
};

TEST_F(MenuTest, ItemActsOnReleaseInsideOnly) {
    MenuItemSprite* a = item({100, 100}, 0);
    MenuItemSprite* b = item({300, 100}, 2);
    Menu* menu = Menu::create({a, b});
    // With the menu at the origin, the items' positions are also the world points the touches use.
    menu->setPosition(0, 0);
    scene->addChild(menu);

    touch(TouchPhase::Began, {100, 100});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(activated.empty());
    // Still inside: the 100 x 50 item centred on (100, 100) spans x 50 to 150 and y 75 to 125. The
    // release need not be at the point of the press.
    touch(TouchPhase::Ended, {110, 90});
    EXPECT_EQ(activated, std::vector<int>{0});
    EXPECT_TRUE(a->getNormalImage()->isVisible());

    // Pressed on b but let go far outside it, so tag 2 must not join the list.
    touch(TouchPhase::Began, {300, 100});
    touch(TouchPhase::Moved, {500, 500});
    touch(TouchPhase::Ended, {500, 500});
    EXPECT_EQ(activated, std::vector<int>{0});

    b->setScale(0);  // hidden: cannot be pressed
    // This point is within b's full-size box, x 250 to 350, so only the zero scale can keep the
    // press out.
    touch(TouchPhase::Began, {310, 100});
    touch(TouchPhase::Ended, {310, 100});
    EXPECT_EQ(activated, std::vector<int>{0});
}

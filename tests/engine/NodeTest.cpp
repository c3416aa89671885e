/*
 * Checks the scene graph from plain geometry up to whole frames: boxes and world points, child
 * order, entering and leaving a running scene, scene replacement, and what reaches the renderer.
 * Geometry is read straight after a setter, while scene changes and actions need frames() to step
 * the loop before their result shows. Probe, FrameCounter and DrawLog write into locals of their
 * test, so destruction and drawing can be asserted from outside the objects.
 */
#include "EngineFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Renderer.h"

using namespace pe;
using pe::test::EngineTest;

class NodeTest : public EngineTest {};

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    Node* n = box({100, 200}, {40, 20});
    // The anchor is the centre here, so the origin is the position less half the size: 100 - 40/2
    // = 80 and 200 - 20/2 = 190. Scale 2 grows the box about the same point, giving 100 - 40 = 60
    // and 200 - 20 = 180.
    EXPECT_EQ(n->getBoundingBox(), (Rect{80, 190, 40, 20}));
    n->setScale(2);
    EXPECT_EQ(n->getBoundingBox(), (Rect{60, 180, 80, 40}));
    n->setScale(1);
    n->setRotation(90);
    // A quarter turn swaps the sides to 20 by 40 about the unmoved centre: 100 - 10 = 90 and 200 -
    // 20 = 180. Sine and cosine in floating point miss an exact 0, hence the tolerance.
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-4);
    EXPECT_NEAR(r.origin.y, 180, 1e-4);
    EXPECT_NEAR(r.size.width, 20, 1e-4);
    EXPECT_NEAR(r.size.height, 40, 1e-4);
}

// A hidden node (scale 0) is a point at its position that boxes still meet.
TEST_F(NodeTest, HiddenNodeHasZeroSizeBoxAtItsPosition) {
    Node* n = box({100, 200}, {40, 20});
    n->setScale(0);
    EXPECT_EQ(n->getBoundingBox(), (Rect{100, 200, 0, 0}));
    Rect around{90, 190, 20, 20};
    EXPECT_TRUE(n->getBoundingBox().intersectsRect(around));
    EXPECT_TRUE(around.intersectsRect(n->getBoundingBox()));
    EXPECT_FALSE(n->getBoundingBox().containsPoint({101, 200}));
    EXPECT_TRUE(n->getBoundingBox().containsPoint({100, 200}));
}

// Edges count as inside: a spans 0 to 10 on each axis, so a box starting at x = 10 meets it and
// one at 10.01 does not.
TEST_F(NodeTest, BoxesMeetOnSharedEdgesOnly) {
    Rect a{0, 0, 10, 10};
    struct Case {
        Rect other;
        bool meets;
    } cases[] = {
        {{10, 0, 5, 5}, true},      // shared right edge
        {{10.01f, 0, 5, 5}, false}, // strictly beyond
        {{0, -5, 5, 5}, true},      // shared bottom edge
        {{5, 5, 0, 0}, true},       // zero-size inside
        {{10, 10, 0, 0}, true},     // zero-size on the corner
        {{-1, -1, 12, 12}, true},   // covering
        {{0, 10.5f, 10, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(a.intersectsRect(c.other), c.meets) << c.other.origin.x << "," << c.other.origin.y;
    EXPECT_TRUE(a.containsPoint({10, 10}));
    EXPECT_FALSE(a.containsPoint({10, 10.001f}));
}

TEST_F(NodeTest, ChildrenSortByZThenCreationOrderAndReorderMovesToTheBack) {
    Node* a = box({0, 0}, {1, 1});
    Node* b = box({0, 0}, {1, 1});
    Node* c = Node::create();
    scene->addChild(c, -1);
    Node* d = Node::create();
    scene->addChild(d, 5);
    std::vector<Node*> expect{c, a, b, d};
    EXPECT_EQ(scene->getChildren(), expect);
    a->setLocalZOrder(0);  // same z again: now the latest at z 0
    expect = {c, b, a, d};
    EXPECT_EQ(scene->getChildren(), expect);
}

TEST_F(NodeTest, WorldPositionAndTagsThroughParents) {
    Node* parent = box({100, 100}, {200, 200}, {0, 0});
    parent->setScale(0.5f);
    Node* child = Node::create();
    child->setPosition(40, 20);
    parent->addChild(child, 0, 7);
    // The parent's anchor is its corner, so the child lands at 100 + 40 * 0.5 = 120 and 100 + 20 *
    // 0.5 = 110. convertToNodeSpace is the inverse and takes that point back to the child's own
    // origin.
    EXPECT_EQ(child->getWorldPosition(), (Vec2{120, 110}));
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(Node::create()->getTag(), -1);
    EXPECT_EQ(child->convertToNodeSpace({120, 110}), (Vec2{0, 0}));
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndRemovalCleansUp) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // No frame is stepped in this test, so the action cannot finish by itself; the zero count at
    // the end comes from the removal.
    child->runAction(MoveTo::create(1, {10, 10}));
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, ReplacingTheSceneFreesTheOldOneAtASafePoint) {
    struct Probe : Node {
        bool* alive;
        explicit Probe(bool* a) : alive(a) { *alive = true; }
        ~Probe() override { *alive = false; }
    };
    bool alive = false;
    auto* probe = new Probe(&alive);
    // Gives up the reference that came with new, so the scene's hold decides how long the probe
    // lives. Otherwise alive would stay true after the swap.
    probe->autorelease();
    scene->addChild(probe);
    probe->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(next);
    // replaceScene only queues the change. The old scene stays current until the next frame, so a
    // caller inside it is not destroyed while its code still runs.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    frames(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_FALSE(alive);
}

// A scene that replaces a fade half-way enters and runs its actions; the
// fade's own incoming scene leaves with it.
TEST_F(NodeTest, SceneReplacingARunningFadeEntersAndRuns) {
    Scene* fading = Scene::create();
    fading->retain();  // looked at after the fade has let it go
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, fading));
    frames(10);
    Scene* next = Scene::create();
    Node* mover = Node::create();
    next->addChild(mover);
    mover->runAction(MoveBy::create(1, {60, 0}));
    Director::getInstance()->replaceScene(next);
    // One frame makes the swap, then 30 frames of 1/60 s carry the mover half of its 60 points.
    // The tolerance of 1.5 absorbs a frame's difference, worth 1 point.
    frames(31);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(fading->isRunning());
    EXPECT_NEAR(mover->getPosition().x, 30, 1.5);
    fading->release();
}

TEST_F(NodeTest, FadeTransitionRunsHalfAndHalfThenHandsOver) {
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    EXPECT_NE(Director::getInstance()->getRunningScene(), next);
    // While the fade lasts, the transition is the running scene, yet next has already entered.
    // Thirty more frames cover the 0.5 s, after which next takes over and the old scene has left.
    EXPECT_TRUE(next->isRunning());
    frames(30);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene->isRunning());
}

// A renderer that only counts the frames it is asked to draw.
class FrameCounter final : public Renderer {
public:
    explicit FrameCounter(int* frames) : frames_(frames) {}
    bool drawsPixels() const override { return true; }
    void beginFrame(Color4B) override { ++*frames_; }
    void drawTriangles(const Texture*, const Vertex*, int, const int*, int, BlendFunc) override {}

private:
    int* frames_;
};

// With frame drawing off the loop still runs actions; only drawScene() draws.
TEST_F(NodeTest, FramesAreDrawnOnlyOnRequestWhenFrameDrawingIsOff) {
    int drawn = 0;
    Director* d = Director::getInstance();
    d->setRenderer(std::make_unique<FrameCounter>(&drawn));
    Node* mover = box({0, 0}, {10, 10});
    mover->runAction(MoveBy::create(1, {60, 0}));
    frames(3);
    EXPECT_EQ(drawn, 3);
    d->setDrawsEveryFrame(false);
    frames(30);
    EXPECT_EQ(drawn, 3);
    // Undrawn frames still advance time: 3 + 30 frames at 1 point each make 33.
    EXPECT_NEAR(mover->getPosition().x, 33, 1.5);
    d->drawScene();
    EXPECT_EQ(drawn, 4);
}

// A node that writes down where and in which order it is drawn.
class DrawLog : public Node {
public:
    DrawLog(std::vector<std::pair<std::string, Vec2>>& log, std::string name) : log_(log) { setName(std::move(name)); }
    void draw(Renderer&, const Affine& world, float) override { log_.emplace_back(getName(), world.apply({0, 0})); }

private:
    std::vector<std::pair<std::string, Vec2>>& log_;
};

// A draw transform and an adornment are seen by drawing alone: the host's
// position, box and children stay as they were.
TEST_F(NodeTest, DrawTransformAndAdornmentsMoveOnlyThePicture) {
    std::vector<std::pair<std::string, Vec2>> log;
    auto make = [&](const char* name) { return autoreleased(new DrawLog(log, name)); };
    Node* host = make("host");
    host->setPosition(100, 200);
    host->setContentSize({40, 20});
    Node* below = make("below");
    Node* above = make("above");
    host->addChild(below, -1);
    host->addChild(above, 1);
    Node* face = make("face");
    face->setPosition(10, 5);
    host->addAdornment(face);
    // Identity with an offset of (3, -4): the host is drawn at (100 + 3, 200 - 4) = (103, 196),
    // and the face adds its own (10, 5) to reach (113, 201).
    host->setDrawTransform({1, 0, 0, 1, 3, -4});
    Rect boxBefore = host->getBoundingBox();

    NullRenderer r;
    host->visit(r, Affine::identity(), 1);
    std::vector<std::string> order;
    for (auto& [name, at] : log) order.push_back(name);
    // Children below z 0 draw first, then the host, its adornment, and the children above.
    EXPECT_EQ(order, (std::vector<std::string>{"below", "host", "face", "above"}));
    EXPECT_EQ(log[1].second, (Vec2{103, 196}));
    EXPECT_EQ(log[2].second, (Vec2{113, 201}));  // the face rides on the host's picture

    EXPECT_EQ(host->getBoundingBox(), boxBefore);
    EXPECT_EQ(host->getWorldPosition(), (Vec2{100, 200}));
    EXPECT_EQ(host->getChildrenCount(), 2u);
    EXPECT_EQ(face->getParent(), nullptr);

    log.clear();
    host->setVisible(false);  // a hidden host hides its face too
    host->visit(r, Affine::identity(), 1);
    EXPECT_TRUE(log.empty());
}

/*
 * Steps actions through simulated frames and checks where a node stands, how many actions it still
 * runs and how often callbacks fired. Tests get a node from the fixture's box or attach one to
 * scene, start an action, then advance time with frames(n), sixty frames to the second. Expected
 * values are therefore frame counts: 0.2 s is 12 frames, and checks often sit one frame before an
 * end and on it. The final test feeds its own frame lengths to the director's main loop instead,
 * because its subject is uneven time.
 */
#include <cmath>

#include "EngineFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "support/BrowserFrames.h"

using namespace pe;
using pe::test::EngineTest;
using test_support::browserFrames;

class ActionTest : public EngineTest {};

// An action of d seconds ends after d seconds of frames, not one frame later.
TEST_F(ActionTest, DurationEndsOnTheFrameItsTimeIsUp) {
    struct Case {
        float seconds;
        int frames;
    } cases[] = {{0.2f, 12}, {0.25f, 15}, {0.5f, 30}, {1.0f, 60}, {1.2f, 72}, {2.0f, 120}, {10.0f, 600}};
    for (const Case& c : cases) {
        Node* n = box({0, 0}, {10, 10});
        n->runAction(MoveTo::create(c.seconds, {100, 0}));
        // Stopping one frame short pins the end from both sides: an action that ends early fails
        // the next two checks, one that ends late fails the two after the last frame.
        frames(c.frames - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << c.seconds;
        EXPECT_LT(n->getPositionX(), 100) << c.seconds;
        frames(1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.seconds;
        EXPECT_FLOAT_EQ(n->getPositionX(), 100) << c.seconds;
    }
}

// Frames from the start: the first delay ends at 12, the move at 12 + 60 = 72, the second delay at
// 72 + 120 = 192. The steps below stop at 12, 42, 71, 72, 191 and 192, so time lost or gained at a
// handover shifts a call off its frame.
TEST_F(ActionTest, SequenceHandsOverWithoutLosingTime) {
    Node* n = box({0, 0}, {10, 10});
    int calls = 0;
    n->runAction(Sequence::create({DelayTime::create(0.2f), MoveTo::create(1, {60, 0}),
                                   CallFunc::create([&] { ++calls; }), DelayTime::create(2),
                                   CallFunc::create([&] { ++calls; })}));
    frames(12);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
    frames(30);
    // Thirty of the move's sixty frames have passed, so the node is halfway to 60.
    EXPECT_NEAR(n->getPositionX(), 30, 0.01);
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);  // 1.2 s: the move ends and the call runs in the same frame
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(calls, 1);
    frames(119);
    EXPECT_EQ(calls, 1);
    frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantActionsRunOnceEvenInsideComposites) {
    Node* n = box({0, 0}, {10, 10});
    int calls = 0;
    auto call = [&] { return CallFunc::create([&] { ++calls; }); };
    // A ScaleTo of zero seconds has no time to interpolate over, yet it must still set its final
    // scale and let the call behind it run.
    n->runAction(Sequence::create({call(), ScaleTo::create(0, 0), call()}));
    n->runAction(Spawn::create({call(), DelayTime::create(0.5f)}));
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), call()}), 3));
    // All three composites run on the node at once. The longest lasts 0.5 s, so 60 frames leave
    // room for a callback that wrongly fires again to show in the count.
    frames(60);
    EXPECT_EQ(calls, 2 + 1 + 3);
    EXPECT_FLOAT_EQ(n->getScale(), 0);
}

// The hint bounce: a 1 s jump repeated 4294967295 times keeps its rhythm.
TEST_F(ActionTest, HugeRepeatKeepsFrameAccurateRounds) {
    Node* n = box({100, 200}, {10, 10});
    // The jump's target is the node's own position, so each round starts where the last one ended
    // and only the hop's height changes. The count is the largest 32-bit unsigned value, so the
    // repeat is still running at the end.
    n->runAction(Repeat::create(JumpTo::create(1, {100, 200}, 10, 1), 4294967295u));
    frames(30);
    EXPECT_NEAR(n->getPositionY(), 210, 0.01);  // top of the hop at half a second
    frames(30);
    EXPECT_NEAR(n->getPositionY(), 200, 0.01);
    // A hundred more whole rounds and half of another lead back to the top of a hop. The tolerance
    // is wider here because rounding gathers over 6000 frames.
    frames(60 * 100 + 30);
    EXPECT_NEAR(n->getPositionY(), 210, 0.05);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    Node* n = box({0, 0}, {10, 10});
    int rounds = 0;
    n->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; })})));
    // Ten seconds hold 10 / 0.25 = 40 rounds of 15 frames. If each round began a frame late it
    // would take 16 frames, and only 37 would fit.
    frames(60 * 10);
    EXPECT_EQ(rounds, 40);
}

TEST_F(ActionTest, RotateToTakesTheShortWayAndJumpByEndsAtItsOffset) {
    Node* n = box({0, 0}, {10, 10});
    n->setRotation(350);
    // From 350 the short way to 10 is 20 degrees forward, through 360. The angle is not wrapped on
    // arrival, so the end is 370, and halfway is 360, which fmod folds to 0.
    n->runAction(RotateTo::create(0.5f, 10));
    n->runAction(JumpBy::create(0.5f, {30, -10}, 20, 3));
    frames(15);
    EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360.0f), 0, 0.01);
    frames(15);
    EXPECT_NEAR(n->getRotation(), 370, 0.01);
    EXPECT_EQ(n->getPosition(), (Vec2{30, -10}));
}

TEST_F(ActionTest, StoppingInsideACallbackIsSafe) {
    Node* a = box({0, 0}, {10, 10});
    Node* b = box({0, 0}, {10, 10});
    b->runAction(MoveTo::create(1, {100, 0}));
    // The callback runs while actions are being stepped, and it replaces another node's action and
    // takes its own node off the tree. The test keeps only a raw pointer to a, so it does not
    // touch a after this.
    a->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                       b->stopAllActions();
                                       b->runAction(MoveTo::create(0.5f, {-100, 0}));
                                       a->removeFromParent();
                                   })}));
    frames(6);
    // The first move has already shifted b by the time it is stopped, so the start of the new move
    // is read, not assumed. One frame then covers 1/30 of the way from there to -100, as 0.5 s is
    // 30 frames.
    float atStop = b->getPositionX();
    frames(1);  // the new move starts counting on the frame after it was run
    EXPECT_NEAR(b->getPositionX(), atStop + (-100 - atStop) / 30, 0.01);
    frames(29);
    EXPECT_FLOAT_EQ(b->getPositionX(), -100);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffstageAndCountAsRunning) {
    Node* n = Node::create();
    n->runAction(MoveTo::create(0.5f, {50, 0}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    frames(30);
    EXPECT_EQ(n->getPositionX(), 50);
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameForItsDelayAndRestsOnTheLast) {
    auto frame = [](const char* name) {
        SpriteFrame* f = SpriteFrame::create(Texture::createFromFile(name, name, {20, 10}), {0, 0, 20, 10});
        f->setName(name);
        return f;
    };
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->runAction(Animate::create(Animation::create({frame("play_1.png"), frame("play_2.png")}, 0.3f)));
    frames(1);
    EXPECT_EQ(s->getImageName(), "play_1.png");
    // That makes 17 frames, about 0.283 s, still short of the first picture's 0.3 s; the 18th
    // frame brings the change.
    frames(16);
    EXPECT_EQ(s->getImageName(), "play_1.png");
    frames(1);  // 0.3 s
    EXPECT_EQ(s->getImageName(), "play_2.png");
    frames(60);
    EXPECT_EQ(s->getImageName(), "play_2.png");
    EXPECT_EQ(s->getContentSize(), (Size{20, 10}));
}

namespace {

// A named run of frame lengths in seconds; the name goes into the failure trace.
struct FrameTimes {
    std::string what;
    std::vector<float> dts;
};

// Each row must add up to more than the longest action tested, 0.5 s. The single frame and the
// 6000 tiny ones both give 0.6 s, and the uneven row gives about 0.7 s.
std::vector<FrameTimes> frameTimeTable() {
    std::vector<FrameTimes> table;
    for (int phase = 0; phase < 40; ++phase) {
        table.push_back({"60 Hz, rounded, phase " + std::to_string(phase), browserFrames(60, phase * 0.41, 80)});
        table.push_back({"144 Hz, rounded, phase " + std::to_string(phase), browserFrames(144, phase * 0.17, 160)});
    }
    table.push_back({"one long frame", {0.6f}});
    table.push_back({"many tiny frames", std::vector<float>(6000, 0.0001f)});
    table.push_back({"uneven frames", {0.001f, 0.05f, 0.0333f, 0.0001f, 0.1f, 0.2f, 0.016f, 0.3f}});
    return table;
}

}  // namespace

// Browser frame sums land a few ULPs below a duration; the action then
// counted as done after an update with t < 1, so a sequence's last step
// (the gate panel's RemoveSelf) never ran and the panel stayed on screen.
// Whatever the frame times, the last update is at t = 1 and the last step runs.
TEST_F(ActionTest, EveryActionEndsExactlyAndEverySequenceRunsItsLastStep) {
    for (const FrameTimes& f : frameTimeTable()) {
        for (float seconds : {0.15f, 0.25f, 0.5f}) {
            SCOPED_TRACE(f.what + ", " + std::to_string(seconds) + " s");
            Node* moved = box({0, 0}, {10, 10});
            // RemoveSelf takes the panel off its parent, and its scale and parent are read
            // afterwards, so a reference is held here. The other node stays in the scene until the
            // end of the round.
            RefPtr<Node> panel = box({0, 0}, {10, 10});
            int calls = 0;
            moved->runAction(Sequence::create({MoveTo::create(seconds, {100, 0}), CallFunc::create([&] { ++calls; })}));
            panel->runAction(Sequence::create({ScaleTo::create(seconds, 0.2f), RemoveSelf::create()}));
            for (float dt : f.dts) {
                // Frames stop as soon as both nodes are idle, so a step skipped at the end cannot
                // be made up by a later frame.
                if (moved->getNumberOfRunningActions() == 0 && panel->getNumberOfRunningActions() == 0) break;
                Director::getInstance()->mainLoop(dt);
            }
            ASSERT_EQ(moved->getNumberOfRunningActions(), 0u) << "the frames outlast every action";
            // The comparison is exact on purpose: a last update slightly below t = 1 would leave
            // the node just short of 100.
            EXPECT_EQ(moved->getPositionX(), 100) << "the last update was not at t = 1";
            EXPECT_EQ(calls, 1);
            EXPECT_FLOAT_EQ(panel->getScale(), 0.2f);
            EXPECT_EQ(panel->getParent(), nullptr) << "the sequence's last step did not run";
            moved->removeFromParent();
        }
    }
}

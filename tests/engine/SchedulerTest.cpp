// Keyed callbacks of the scheduler: when they run for an interval, a repeat
// count and a first delay, and what changing them from inside a run does.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace pe::test {
namespace {

constexpr float kFrame = 1.0f / 60;

struct TimerRun {
    int frame;  // 1-based frame that ran it
    float dt;   // what the callback was given
};

class SchedulerTest : public ::testing::Test {
protected:
    // Schedules on `node` under `key`, writing each run into `runs`.
    void schedule(const std::string& key, float interval, unsigned repeat, float delay) {
        scheduler.schedule(&node, key, [this](float dt) { runs.push_back({frame, dt}); }, interval, repeat, delay, false);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            scheduler.update(kFrame);
        }
    }
    std::vector<int> runFrames() const {
        std::vector<int> out;
        for (const TimerRun& r : runs) out.push_back(r.frame);
        return out;
    }

    Scheduler scheduler{nullptr};
    Node node;
    std::vector<TimerRun> runs;
    int frame = 0;
};

struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;  // runs after the first; UINT_MAX forever
    float delay;
    std::vector<int> frames;  // the frames that run it within one second
    float firstDt;            // what the first run is given
};

class SchedulerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SchedulerTiming, RunsOnTheFramesItsIntervalRepeatAndDelaySay) {
    const TimingCase& c = GetParam();
    schedule("timer", c.interval, c.repeat, c.delay);
    frames(60);
    EXPECT_EQ(runFrames(), c.frames);
    ASSERT_FALSE(runs.empty());
    EXPECT_NEAR(runs.front().dt, c.firstDt, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(
        TimingCase{"every_frame", 0, UINT_MAX, 0, [] {
                       std::vector<int> all;
                       for (int f = 1; f <= 60; ++f) all.push_back(f);
                       return all;
                   }(), kFrame},
        TimingCase{"half_second_forever", 0.5f, UINT_MAX, 0, {30, 60}, 0.5f},
        TimingCase{"tenth_three_times", 0.1f, 2, 0, {6, 12, 18}, 0.1f},
        TimingCase{"delayed_then_every_half_second", 0.5f, UINT_MAX, 0.25f, {15, 45}, 0.25f},
        TimingCase{"once_after_a_delay", 0, 0, 0.3f, {18}, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ARunThatUnschedulesItselfIsItsLast) {
    scheduler.schedule(&node, "self", [this](float) {
        runs.push_back({frame, 0});
        scheduler.unschedule(&node, "self");
    }, 0, UINT_MAX, 0, false);
    frames(5);
    EXPECT_EQ(runFrames(), std::vector<int>{1});
    EXPECT_FALSE(scheduler.isScheduled(&node, "self"));
}

TEST_F(SchedulerTest, ATimerAddedDuringARunStartsOnTheNextFrame) {
    scheduler.schedule(&node, "adder", [this](float) {
        if (!scheduler.isScheduled(&node, "added")) schedule("added", 0, UINT_MAX, 0);
    }, 0, 0, 0, false);
    frames(1);
    EXPECT_TRUE(runs.empty());
    frames(2);
    EXPECT_EQ(runFrames(), (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, APausedTargetKeepsItsTimeUntilResumed) {
    schedule("timer", 0.5f, UINT_MAX, 0);
    frames(15);
    scheduler.pauseTarget(&node);
    frames(60);
    EXPECT_TRUE(runs.empty());
    scheduler.resumeTarget(&node);
    frames(15);
    EXPECT_EQ(runFrames(), std::vector<int>{90});
}

TEST_F(SchedulerTest, ReschedulingAKeyChangesItsIntervalWithoutASecondTimer) {
    schedule("timer", 0.5f, UINT_MAX, 0);
    schedule("timer", 0.25f, UINT_MAX, 0);
    frames(30);
    EXPECT_EQ(runFrames(), (std::vector<int>{15, 30}));
}

}  // namespace
}  // namespace pe::test

/*
 * Keeps two flat lists, nodes to update and keyed timers, and walks them by index once per
 * update() call, after the actions. While that runs, removal only sets a flag and compact() erases
 * the flagged entries at the end, so the indexes stay valid when callbacks schedule or unschedule.
 * Targets are plain pointers that are not retained, so a node has to be unscheduled before it is
 * destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <climits>

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Node.h"

namespace pe {

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    // A second call changes nothing, not even the pause state.
    for (auto& u : updates_)
        if (u.target == target && !u.removed) return;
    updates_.push_back({target, paused});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u.target == target) u.removed = true;
    if (!updating_) compact();
}

void Scheduler::schedule(Node* target, std::string key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    for (auto& t : timers_)
        if (t.target == target && t.key == key && !t.removed) {
            // Rescheduling a key changes its interval, as callers expect.
            t.interval = interval;
            // The new callback, repeat count, delay and pause state are not taken over.
            return;
        }
    Timer t{target, std::move(key), std::move(fn), interval, repeat, delay};
    t.delayDone = delay <= 0;
    t.paused = paused;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t.target == target && t.key == key) t.removed = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.removed = true;
    // Its compact() call clears the timers flagged above as well.
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.target == target && t.key == key && !t.removed; });
}

void Scheduler::pauseTarget(Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.paused = true;
    for (auto& u : updates_)
        if (u.target == target) u.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    for (auto& t : timers_)
        if (t.target == target) t.paused = false;
    for (auto& u : updates_)
        if (u.target == target) u.paused = false;
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

// Returns false once the timer has run its last time.
bool Scheduler::runTimer(Timer& t, float dt) {
    t.elapsed += dt;
    if (!t.delayDone) {
        // The epsilon lets a sum of float steps that ends a hair short count as due.
        if (t.elapsed < t.delay - ActionInterval::kTimeEpsilon) return true;
        t.elapsed -= t.delay;
        t.delayDone = true;
        t.fn(static_cast<float>(t.delay));
        if (t.removed) return false;
        // With repeat 2, timesRun reads 0, 1 and 2 on the three runs, and the third returns false.
        if (t.repeat != UINT_MAX && t.timesRun++ >= t.repeat) return false;
        return true;
    }
    if (t.interval <= 0) {
        t.fn(dt);
        t.elapsed = 0;
    } else {
        if (t.elapsed < t.interval - ActionInterval::kTimeEpsilon) return true;
        t.fn(static_cast<float>(t.elapsed));
        // The excess is carried over: at interval 0.5, an elapsed 0.6 leaves 0.1, so the next run
        // is due 0.4 later. One update() makes at most one run of a timer.
        t.elapsed -= t.interval;
    }
    if (t.removed) return false;
    if (t.repeat != UINT_MAX && t.timesRun++ >= t.repeat) return false;
    return true;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    if (actions_) actions_->update(dt);
    // Counted after the actions, so a node they schedule is updated in this frame, while one added
    // by another node's update() waits for the next.
    size_t nUpdates = updates_.size();
    for (size_t i = 0; i < nUpdates; ++i) {
        UpdateEntry u = updates_[i];
        if (!u.removed && !u.paused) u.target->update(dt);
    }
    // Timers added while running start on the next frame.
    size_t nTimers = timers_.size();
    for (size_t i = 0; i < nTimers; ++i) {
        if (timers_[i].removed || timers_[i].paused) continue;
        // The callback may add timers: refer to it by index, not reference.
        Timer copy = timers_[i];
        bool keep = runTimer(copy, dt);
        Timer& t = timers_[i];
        bool removedMeanwhile = t.removed;
        // Only the progress is written back, so that a pause or new interval the callback set on
        // the stored timer is kept.
        t.elapsed = copy.elapsed;
        t.timesRun = copy.timesRun;
        t.delayDone = copy.delayDone;
        if (!keep || removedMeanwhile) t.removed = true;
    }
    updating_ = false;
    compact();
}

}  // namespace pe

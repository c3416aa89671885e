// Per-frame work: the action manager first, then nodes' update(dt), then
// keyed callbacks with an interval, a repeat count and a first delay.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pe {

class Node;
class ActionManager;

class Scheduler {
public:
    explicit Scheduler(ActionManager* actions) : actions_(actions) {}

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);
    void schedule(Node* target, std::string key, std::function<void(float)> fn, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Time scale: 1 normal speed.
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        unsigned repeat;  // more runs after the first; UINT32_MAX forever
        double delay;
        double elapsed = 0;
        unsigned timesRun = 0;
        bool delayDone = false;
        bool paused = false;
        bool removed = false;
    };
    struct UpdateEntry {
        Node* target;
        bool paused;
        bool removed = false;
    };
    bool runTimer(Timer& t, float dt);
    void compact();

    ActionManager* actions_;
    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    bool updating_ = false;
    float timeScale_ = 1;
};

}  // namespace pe

// Runs every node's actions, one step per frame, in the order they were run.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace pe {

class ActionManager {
public:
    ~ActionManager();
    // The action starts at once; it is stepped from the next update on.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;  // a node with running actions stays alive
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void dropEntryIfEmpty(Node* target);

    std::unordered_map<const Node*, Entry> entries_;
    std::vector<Node*> order_;  // targets in the order they first got an action
    std::vector<RefPtr<Action>> stepping_;
};

}  // namespace pe

/*
 * Keeps a list of running actions per target node and steps them once per update. The map finds a
 * target's entry and order_ fixes the stepping order; both hold the same targets, and an entry is
 * dropped once its list is empty. An action's managed flag says that it is in a list, so both
 * removal paths clear it before calling stop(), and update() reads it to skip actions removed
 * earlier in the same pass.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

namespace pe {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : const_cast<Entry*>(&it->second);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        e = &entries_[target];
        e->target = target;
        // Only a new entry takes the paused argument; an action added to a target that already has
        // some follows that entry's current state.
        e->paused = paused;
        order_.push_back(target);
    }
    e->actions.emplace_back(action);
    action->setManaged(true);
    action->startWithTarget(target);
}

void ActionManager::dropEntryIfEmpty(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end() || !it->second.actions.empty()) return;
    // Relies on each entry having its target in order_: erasing the end iterator would be
    // undefined.
    order_.erase(std::find(order_.begin(), order_.end(), target));
    // The entry may hold the last reference to the target: release it last.
    RefPtr<Node> keep = std::move(it->second.target);
    entries_.erase(it);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->isManaged()) return;
    Node* target = action->getTarget();
    Entry* e = find(target);
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    // The list may hold the last reference, and the action is still used after it leaves the list.
    RefPtr<Action> keep = *it;
    e->actions.erase(it);
    action->setManaged(false);
    action->stop();
    dropEntryIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    std::vector<RefPtr<Action>> actions;
    // The list is emptied before any stop() runs, so an action added to this target meanwhile
    // lands in the entry's own list and keeps the entry from being dropped below.
    actions.swap(e->actions);
    for (auto& a : actions) {
        a->setManaged(false);
        a->stop();
    }
    dropEntryIfEmpty(target);
}

void ActionManager::removeAllActions() {
    // A copy, because each removal can erase its target from order_.
    std::vector<Node*> targets = order_;
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = find(target))
        for (auto& a : e->actions)
            if (a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    return e ? e->actions.size() : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& [_, e] : entries_) n += e.actions.size();
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    // Step the actions that exist now; actions run or stopped by the steps
    // take effect on the list without disturbing this pass.
    stepping_.clear();
    for (Node* t : order_) {
        Entry& e = entries_[t];
        if (e.paused) continue;
        for (auto& a : e.actions) stepping_.push_back(a);
    }
    std::vector<RefPtr<Action>> batch;
    batch.swap(stepping_);
    for (auto& a : batch) {
        if (!a->isManaged()) continue;  // stopped by an earlier step
        // Looked up anew for each action, since an earlier step may have paused the target or
        // dropped its entry.
        Entry* e = find(a->getTarget());
        if (!e || e->paused) continue;
        a->step(dt);
        // The step may itself have removed the action, so the flag is tested again before the
        // finished action is taken out.
        if (a->isManaged() && a->isDone()) removeAction(a.get());
    }
    batch.clear();
    // Hands the emptied vector's capacity back for the next frame.
    stepping_.swap(batch);
}

}  // namespace pe

/*
 * Takes touches and key presses and hands them to registered listeners in a fixed order. Listeners
 * sit in one list that holds a reference to each; a dispatch sorts those of its type into negative
 * fixed priorities, then listeners tied to nodes, front-most first, then the other fixed
 * priorities. That order is cached per type until the tree, the listeners or the running scene
 * change. A touch is offered to listeners when it begins, and its later phases reach only those
 * that claimed it; keys have no such claim.
 */
#include "engine/core/Event.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace pe {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

// Touches still down hold the reference they were created with, which is given back here.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (Touch* t : touches_) t->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    if (!l || !node || l->registered_) return;
    l->retain();
    l->registered_ = true;
    l->node_ = node;
    node->attachListener(l);
    listeners_.push_back(l);
    ++listenersChanged_;
}

// The sign of the priority picks the side: -1 is served before the listeners tied to nodes, 0 or 1
// after them.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* l, int priority) {
    if (!l || l->registered_) return;
    l->retain();
    l->registered_ = true;
    l->fixedPriority_ = priority;
    listeners_.push_back(l);
    ++listenersChanged_;
}

void EventDispatcher::removeEventListener(EventListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // The cached orders hold plain pointers, so this count has to move whenever a listener leaves,
    // or a later dispatch would use a freed one.
    ++listenersChanged_;
    l->registered_ = false;
    if (l->node_) l->node_->detachListener(l);
    l->node_ = nullptr;
    // Last, because this may free the listener.
    l->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first: removeEventListener() erases from listeners_, which would break a loop
    // running over it.
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_)
        if (l->node_ == node) doomed.push_back(l);
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    while (!listeners_.empty()) removeEventListener(listeners_.back());
}

// Asked just before a listener is served, so one that an earlier handler of the same dispatch
// removed or disabled is passed over.
bool EventDispatcher::isActive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    return !l->node_ || l->node_->isRunning();
}

Touch* EventDispatcher::findTouch(int id) const {
    for (Touch* t : touches_)
        if (t->getId() == id) return t;
    return nullptr;
}

namespace {

// A listener node's place in drawing order: its global z, then its number.
using DrawRank = std::pair<float, unsigned>;
using DrawRanks = std::vector<std::pair<const Node*, DrawRank>>;

// Numbers every node of the running scene in drawing order, subtrees with a
// raised global z after the rest, and keeps the numbers of the nodes that
// have listeners (a handful among hundreds: a touch must not cost a table of
// the whole scene).
void numberInDrawOrder(Node* n, float currentGlobalZ, std::vector<std::pair<float, Node*>>& deferred,
                       DrawRanks& ranks, unsigned& counter) {
    // A global z of 0 means the node follows its parent's. A child with z 5 under a root at 0 is
    // put off with its whole subtree, then visited again with 5 as the current z, where this test
    // lets it through.
    if (n->getGlobalZOrder() != 0 && n->getGlobalZOrder() != currentGlobalZ) {
        deferred.emplace_back(n->getGlobalZOrder(), n);
        return;
    }
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Children behind the node are numbered before it, the rest after: local z -1, 0 and 2 give
    // the numbers 0, 2 and 3, with the node itself at 1. The loop stops at the first child that is
    // not negative, so the children must be sorted by local z.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(kids[i], currentGlobalZ, deferred, ranks, counter);
    if (n->hasListeners()) ranks.push_back({n, {currentGlobalZ, counter}});
    ++counter;
    for (; i < kids.size(); ++i) numberInDrawOrder(kids[i], currentGlobalZ, deferred, ranks, counter);
}

DrawRanks listenerNodesInDrawOrder() {
    DrawRanks ranks;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return ranks;
    unsigned counter = 0;
    std::vector<std::pair<float, Node*>> deferred;
    numberInDrawOrder(scene, 0, deferred, ranks, counter);
    while (!deferred.empty()) {
        std::vector<std::pair<float, Node*>> batch;
        // Emptied before the walk, since subtrees in this batch may put off nodes of their own,
        // which form the next batch.
        batch.swap(deferred);
        std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [z, node] : batch) numberInDrawOrder(node, z, deferred, ranks, counter);
    }
    return ranks;
}

}  // namespace

// The result refers into the cache and a later call may refill it, so a caller that runs handlers
// must take a copy.
const std::vector<EventListener*>& EventDispatcher::sortedListeners(EventListener::Type type) const {
    // The order follows the tree's drawing order, which changes far less
    // often than touches come: it is kept until the tree or the listeners do.
    SortedCache& cache = type == EventListener::Type::TouchOneByOne ? touchOrder_ : keyOrder_;
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (cache.valid && cache.treeGeneration == Node::orderGeneration() && cache.listeners == listenersChanged_ &&
        cache.scene == scene)
        return cache.order;
    cache.order = sortListeners(type);
    cache.valid = true;
    cache.treeGeneration = Node::orderGeneration();
    cache.listeners = listenersChanged_;
    cache.scene = scene;
    return cache.order;
}

std::vector<EventListener*> EventDispatcher::sortListeners(EventListener::Type type) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (l->getType() != type) continue;
        if (l->node_) graph.push_back(l);
        else if (l->fixedPriority_ < 0) before.push_back(l);
        else after.push_back(l);
    }
    auto fixedOrder = [](const EventListener* a, const EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(before.begin(), before.end(), fixedOrder);
    std::stable_sort(after.begin(), after.end(), fixedOrder);
    // A single node listener needs no rank, which saves the walk through the scene.
    if (graph.size() > 1) {
        DrawRanks ranks = listenerNodesInDrawOrder();
        // Front-most first: the node drawn last is touched first.
        auto rank = [&](const EventListener* l) {
            auto it = std::find_if(ranks.begin(), ranks.end(), [&](const auto& r) { return r.first == l->node_; });
            // Nodes that got no number, such as those outside the running scene, sort behind the
            // others.
            return it == ranks.end() ? DrawRank{-1e30f, 0} : it->second;
        };
        // Global z decides before the number: ranks (0, 4), (0, 9) and (5, 2) are served as (5,
        // 2), (0, 9), (0, 4). Listeners of the same node keep the order they were added in.
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const EventListener* a, const EventListener* b) { return rank(a) > rank(b); });
    }
    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    Touch* touch = findTouch(id);
    if (phase == TouchPhase::Began) {
        // Cancelling the old touch first lets its claimants finish and keeps an id from being in
        // touches_ twice.
        if (touch) dispatchTouch(TouchPhase::Cancelled, id, touch->getLocation());  // a lost end
        touch = new Touch(id, location);
        touches_.push_back(touch);
    } else {
        if (!touch) return;  // no such touch down
        touch->moveTo(location);
    }
    RefPtr<Touch> keepTouch(touch);
    // While disabled no handler runs, but touches_ is still kept up to date and an end still
    // clears the claims below.
    if (enabled_) {
        std::vector<EventListener*> order = sortedListeners(EventListener::Type::TouchOneByOne);  // a copy: handlers may change it
        // Keeps a listener that a handler removes alive until the loop is done, as isActive()
        // still reads it.
        std::vector<RefPtr<EventListener>> keep(order.begin(), order.end());
        Event event;
        for (EventListener* base : order) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!isActive(l)) continue;
            event.setCurrentTarget(l->node_);
            bool swallowed = false;
            if (phase == TouchPhase::Began) {
                // Without swallowing, a claim lets listeners further back claim the same touch
                // too. With it the loop ends here, so they are not asked and get none of its later
                // phases.
                if (l->onTouchBegan && l->onTouchBegan(touch, &event)) {
                    l->claimed_.push_back(touch);
                    swallowed = l->swallow_;
                }
            } else {
                auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
                if (it == l->claimed_.end()) continue;
                // Erased before the handler runs, because a handler may change the claims and
                // leave the iterator invalid.
                if (phase != TouchPhase::Moved) l->claimed_.erase(it);
                auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                                : phase == TouchPhase::Ended ? l->onTouchEnded
                                                             : l->onTouchCancelled;
                if (handler) handler(touch, &event);
                swallowed = l->swallow_;
            }
            if (swallowed || event.isStopped()) break;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Listeners that were inactive, or came after the loop stopped, may still hold a claim on
        // the touch that is now over.
        for (EventListener* l : listeners_)
            if (l->getType() == EventListener::Type::TouchOneByOne)
                std::erase(static_cast<EventListenerTouchOneByOne*>(l)->claimed_, touch);
        std::erase(touches_, touch);
        touch->release();
    }
}

// Works from a copy of the ids, as each cancel erases from touches_, and looks the touch up again
// in case a handler has already ended it.
void EventDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    for (Touch* t : touches_) ids.push_back(t->getId());
    for (int id : ids)
        if (Touch* t = findTouch(id)) dispatchTouch(TouchPhase::Cancelled, id, t->getLocation());
}

// Every active listener hears the key in turn until one stops the event; a listener without a
// handler for this direction is passed by.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    std::vector<EventListener*> order = sortedListeners(EventListener::Type::Keyboard);
    std::vector<RefPtr<EventListener>> keep(order.begin(), order.end());
    Event event;
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!isActive(l)) continue;
        event.setCurrentTarget(l->getAssociatedNode());
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace pe

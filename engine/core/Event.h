// Input: touches and keys, listeners, and the dispatcher that delivers them.
//
// Listeners registered at scene-graph priority get events front-most node
// first (the reverse of drawing order). A one-by-one touch listener claims a
// touch by returning true from onTouchBegan; the moves, the end or the cancel
// of that touch then go to it. A claiming listener that swallows stops the
// touch from reaching listeners behind it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/base/Types.h"

namespace pe {

class Node;

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return target_; }
    void setCurrentTarget(Node* n) { target_ = n; }

private:
    bool stopped_ = false;
    Node* target_ = nullptr;
};

enum class KeyCode { BACK, MENU, ESCAPE, ENTER, SPACE, OTHER };

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };
    explicit EventListener(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;   // scene-graph priority; nullptr for fixed priority
    int fixedPriority_ = 0;  // < 0 before the scene graph, > 0 after
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
    void addEventListenerWithFixedPriority(EventListener* l, int priority);
    void removeEventListener(EventListener* l);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    // Off while a scene transition runs.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // A touch event at a design-space location (origin bottom left).
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);
    // Touches down now (tests and the driver read them).
    size_t activeTouchCount() const { return touches_.size(); }
    // Ends every touch in flight with a cancel (leaving the screen does so).
    void cancelAllTouches();

private:
    const std::vector<EventListener*>& sortedListeners(EventListener::Type type) const;
    std::vector<EventListener*> sortListeners(EventListener::Type type) const;
    struct SortedCache {
        bool valid = false;
        unsigned long treeGeneration = 0;
        unsigned long listeners = 0;
        const Node* scene = nullptr;
        std::vector<EventListener*> order;
    };
    mutable SortedCache touchOrder_, keyOrder_;
    unsigned long listenersChanged_ = 0;
    bool isActive(const EventListener* l) const;
    Touch* findTouch(int id) const;

    std::vector<EventListener*> listeners_;  // retained
    std::vector<Touch*> touches_;            // retained
    bool enabled_ = true;
};

}  // namespace pe

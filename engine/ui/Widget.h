// Touchable UI nodes.
//
// A widget claims a touch that begins on its box (its own swallowing
// listener, at scene-graph priority) and reports it to its handler: BEGAN,
// MOVED while the finger moves, then ENDED when the finger is lifted over
// the widget or CANCELED when it is lifted elsewhere or the touch is lost.
// Every event also travels up to the nearest enclosing widget, so that a
// scrolling container can take a drag over; the widget under the finger
// then gets CANCELED at once and never ENDED for that touch.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Node.h"

namespace pe::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();

    // Off by default for a plain widget; buttons and list views turn it on.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches (a button shows its disabled image).
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // On by default: a claimed touch does not reach listeners behind.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const;
    // On by default: this widget's touch events also reach the enclosing widget.
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // Replaces the handler; it hears every event type of this widget's touches.
    void addTouchEventListener(TouchCallback cb) { callback_ = std::move(cb); }
    // True while a touch that began here is over the widget (a button shows
    // its pressed image).
    bool isHighlighted() const { return highlighted_; }

    // Whether a world point touches this widget: it lies on the box, the
    // widget and its ancestors are visible and not at scale 0, and it lies
    // inside every clipping ancestor (a list item scrolled out of its
    // viewport cannot be touched).
    bool hitTest(Vec2 world) const;
    // Clipping widgets hide the parts of their children outside their box,
    // for drawing and for touches.
    virtual bool isClippingEnabled() const { return false; }

    // Ends the handler's part in the current touch with CANCELED; the touch's
    // later events still travel up. A container that takes a drag over calls it.
    void interruptTouch();

    // A size change re-lays out an enclosing layout.
    void setContentSize(Size s) override;
    void onEnter() override;
    void onExit() override;
    // Skips the subtree when it lies wholly outside a clipping ancestor.
    void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) override;

protected:
    Widget();

    // Own touches, from this widget's listener; containers extend them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A descendant's touch event on its way up; by default passed further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Hands one of this widget's touch events to the enclosing widget.
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    Widget* parentWidget() const;

    // Press state changed (buttons swap their images).
    virtual void onPressStateChanged() {}

private:
    bool containsWorldPoint(Vec2 world) const;
    bool isOutsideClippingAncestors(const Affine& parentToWorld) const;
    void registerListener();
    void report(TouchEventType type);
    void setHighlighted(bool on);
    void finishTouch();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool propagate_ = true;
    bool highlighted_ = false;
    int touchId_ = -1;       // the claimed touch; -1 when none
    bool reporting_ = false;  // the handler still hears the claimed touch
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback callback_;
};

}  // namespace pe::ui

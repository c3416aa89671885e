/*
 * Turns raw touches into press, move and release reports for a widget's callback, and passes each
 * one up to the widgets that contain it. Two fields share the state: touchId_ says which finger is
 * being followed, and reporting_ whether the callback still hears of it. A container that takes
 * over a drag calls interruptTouch, which clears only reporting_, so the widget keeps feeding
 * moves to the container without reporting them. The same tests of visibility and clipping decide
 * what can be touched and what is worth drawing.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/ui/Layout.h"

namespace pe::ui {

Widget* Widget::create() { return autoreleased(new Widget()); }

// The listener exists from the start, so swallowing can be set before the widget enters a scene.
// It is registered only once the widget is running with touch on.
Widget::Widget() : listener_(EventListenerTouchOneByOne::create()) {
    setAnchorPoint({0.5f, 0.5f});
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    // Before the widget runs, onEnter does the registering. Turning touch off leaves the listener
    // registered, and onTouchBegan then refuses new touches.
    if (on && isRunning()) registerListener();
}

void Widget::setSwallowTouches(bool on) { listener_->setSwallowTouches(on); }
bool Widget::isSwallowTouches() const { return listener_->isSwallowTouches(); }

void Widget::registerListener() {
    // Registered once per stay in the scene; a director reset drops it.
    if (listener_->isRegistered()) return;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    // A touch in flight is forgotten: the dispatcher skips listeners of
    // nodes that are not running, so its end would never arrive.
    touchId_ = -1;
    // Cleared without a report: the callback gets no CANCELED when the widget leaves the scene in
    // mid-touch.
    reporting_ = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::setContentSize(Size s) {
    Node::setContentSize(s);
    // The places of the neighbours depend on this size, so a parent layout has to place its
    // children again.
    if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

// --- hit testing --------------------------------------------------------------

bool Widget::containsWorldPoint(Vec2 world) const {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    Affine toWorld = nodeToWorldTransform();
    // Scale 0 here or above hides the widget; its box shrinks to a point
    // that must not take touches.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    // Testing in the widget's own space takes rotation and scale into account: at scale 2, a point
    // 150 to the right of the origin is at 75 locally and hits a widget 100 wide.
    Vec2 local = toWorld.inverse().apply(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::hitTest(Vec2 world) const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!containsWorldPoint(world)) return false;
    // An item scrolled out of its list's viewport must not take touches there, so every clipping
    // ancestor has to contain the point as well.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingEnabled() && !w->containsWorldPoint(world)) return false;
    }
    return true;
}

// --- own touches ----------------------------------------------------------------

void Widget::report(TouchEventType type) {
    if (!callback_) return;
    RefPtr<Widget> keep(this);  // the handler may remove this widget
    callback_(this, type);
}

void Widget::setHighlighted(bool on) {
    // onPressStateChanged runs only on a real change, though onTouchMoved calls this for each
    // move.
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

void Widget::finishTouch() {
    touchId_ = -1;
    reporting_ = false;
    setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // The widget follows one finger at a time and refuses others until touchId_ is -1 again.
    if (touchId_ != -1 || !touchEnabled_ || !enabled_ || !hitTest(touch->getLocation())) return false;
    RefPtr<Widget> keep(this);
    touchId_ = touch->getId();
    reporting_ = true;
    setHighlighted(true);
    report(TouchEventType::BEGAN);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    // The container hears the move first: if it takes the drag over, this
    // widget reports CANCELED instead of the move.
    propagateTouchEvent(TouchEventType::MOVED, touch);
    // False once a container has taken the touch over, perhaps during the call just above.
    if (!reporting_) return;
    // The highlight goes off when the finger leaves the widget and comes back when it returns.
    setHighlighted(hitTest(touch->getLocation()));
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    // Both values are read first, because finishTouch clears reporting_ and the calls after it may
    // move the widget.
    bool wasReporting = reporting_;
    bool inside = hitTest(touch->getLocation());
    finishTouch();
    // The container hears the end before the callback does. A callback that removed the widget
    // first would leave no parent to tell, and a list would go on waiting for its finger.
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // A finger lifted outside the widget counts as CANCELED.
    if (wasReporting) report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    bool wasReporting = reporting_;
    finishTouch();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    if (wasReporting) report(TouchEventType::CANCELED);
}

void Widget::interruptTouch() {
    // Guards against a second CANCELED for the same touch. touchId_ stays set so that later moves
    // and the end still reach the container.
    if (!reporting_) return;
    reporting_ = false;
    setHighlighted(false);
    report(TouchEventType::CANCELED);
}

// --- propagation ------------------------------------------------------------------

Widget* Widget::parentWidget() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagate_) return;
    // The sender stays the touched widget all the way up, so a container knows whose touch to
    // interrupt.
    if (Widget* up = parentWidget()) up->interceptTouchEvent(type, this, touch);
}

// The base version only passes the event on; a container that wants it overrides this, as ListView
// does.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* up = parentWidget()) up->interceptTouchEvent(type, sender, touch);
}

// --- drawing ----------------------------------------------------------------------

bool Widget::isOutsideClippingAncestors(const Affine& parentToWorld) const {
    Rect box = (parentToWorld * nodeToParentTransform()).applyToRect({0, 0, contentSize_.width, contentSize_.height});
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        // Missing the area of a single clipping ancestor is enough, even if the box overlaps the
        // others.
        if (w && w->isClippingEnabled() && !w->getWorldBoundingBox().intersectsRect(box)) return true;
    }
    return false;
}

void Widget::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    // Returning here skips the children as well, which spares a long list the work for items out
    // of view.
    if (!isVisible() || isOutsideClippingAncestors(parentToWorld)) return;
    Node::visit(r, parentToWorld, parentOpacity);
}

}  // namespace pe::ui

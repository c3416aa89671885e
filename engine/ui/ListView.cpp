/*
 * Moves a container of widgets behind a viewport in answer to fingers, timed scrolls and inertia.
 * Touches reach handlePress, handleMove and handleRelease from the list's own touch callbacks or,
 * when they begin on an item, through interceptTouchEvent. update advances the running scroll or
 * glide and, during a drag, samples finger travel so that the release can start a glide at a
 * measured speed. A bounce back is itself a short scroll, so both share the same motion state and
 * step function. Both axes go through along, offset and setOffset, which pick x or y by direction.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Renderer.h"

namespace pe::ui {

ListView* ListView::create() { return autoreleased(new ListView()); }

ListView::ListView() : inner_(Layout::create()) {
    setAnchorPoint({0, 0});
    setTouchEnabled(true);
    inner_->setLayoutType(Layout::Type::VERTICAL);
    addChild(inner_);
}

void ListView::setDirection(Direction d) {
    // The direction must change first: isVertical, read on the next line, depends on it. The jumps
    // come last because edge positions are worked out from the new layout's size.
    direction_ = d;
    inner_->setLayoutType(isVertical() ? Layout::Type::VERTICAL : Layout::Type::HORIZONTAL);
    jumpToLeft();
    jumpToTop();
}

void ListView::setContentSize(Size viewport) {
    Widget::setContentSize(viewport);
    if (!inner_) return;
    // The minimum size keeps the container at least as large as the viewport, so that minOffset
    // stays at or below 0. It is set before the jumps, which read the container's size.
    inner_->setMinimumSize(viewport);
    jumpToLeft();
    jumpToTop();
}

void ListView::pushBackCustomItem(Widget* item) {
    if (item) inner_->addChild(item);
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    // Children that are not widgets are skipped, so an index into this list can differ from the
    // child index in the container.
    for (Node* n : inner_->getChildren())
        if (auto* w = dynamic_cast<Widget*>(n)) items.push_back(w);
    return items;
}

Widget* ListView::getItem(size_t index) const {
    std::vector<Widget*> items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

// --- positions ------------------------------------------------------------------

float ListView::minOffset() const {
    // A 300-point viewport over a 1000-point column gives -700, which shows the column's top; 0
    // shows its bottom. In a row the ends swap roles: 0 is the left start and the minimum is the
    // right end. The clamps in this class need this value to be no greater than maxOffset.
    Size inner = inner_->getContentSize();
    return isVertical() ? contentSize_.height - inner.height : contentSize_.width - inner.width;
}

void ListView::setOffset(float o) {
    if (isVertical()) inner_->setPositionY(o);
    else inner_->setPositionX(o);
}

Vec2 ListView::edgePosition(Edge e) const {
    Vec2 p = inner_->getPosition();
    Size inner = inner_->getContentSize();
    switch (e) {
        // An edge fixes one coordinate and keeps the other, which is why showing the start takes
        // both a left and a top jump.
        case Edge::TOP: return {p.x, contentSize_.height - inner.height};
        case Edge::BOTTOM: return {p.x, 0};
        case Edge::LEFT: return {0, p.y};
        case Edge::RIGHT: return {contentSize_.width - inner.width, p.y};
        case Edge::NONE: break;
    }
    return p;
}

// --- jumps and scrolls ------------------------------------------------------------

void ListView::jumpTo(Edge e) {
    // Without this a running scroll or glide would move the container away again at the next
    // update.
    stopMotion();
    inner_->setPosition(edgePosition(e));
}

void ListView::jumpToTop() { jumpTo(Edge::TOP); }
void ListView::jumpToBottom() { jumpTo(Edge::BOTTOM); }
void ListView::jumpToLeft() { jumpTo(Edge::LEFT); }
void ListView::jumpToRight() { jumpTo(Edge::RIGHT); }

void ListView::scrollToTop(float seconds, bool attenuated) { startScroll(Edge::TOP, {}, seconds, attenuated); }
void ListView::scrollToBottom(float seconds, bool attenuated) { startScroll(Edge::BOTTOM, {}, seconds, attenuated); }
void ListView::scrollToLeft(float seconds, bool attenuated) { startScroll(Edge::LEFT, {}, seconds, attenuated); }
void ListView::scrollToRight(float seconds, bool attenuated) { startScroll(Edge::RIGHT, {}, seconds, attenuated); }

void ListView::scrollToOffset(float offset, float seconds, bool attenuated) {
    Vec2 to = inner_->getPosition();
    (isVertical() ? to.y : to.x) = std::clamp(offset, minOffset(), maxOffset());
    startScroll(Edge::NONE, to, seconds, attenuated);
}

void ListView::startScroll(Edge e, Vec2 target, float seconds, bool attenuated) {
    // Jumping here also keeps scrollTime_ above zero for the division in stepScroll. The target
    // counts only with Edge::NONE; for a real edge it is ignored.
    if (seconds <= 0) {
        stopMotion();
        inner_->setPosition(e == Edge::NONE ? target : edgePosition(e));
        return;
    }
    motion_ = Motion::SCROLL;
    scrollEdge_ = e;
    // A scroll begun during another motion replaces it and starts from where the container stands
    // now.
    scrollFrom_ = inner_->getPosition();
    scrollTo_ = target;
    scrollTime_ = seconds;
    scrollElapsed_ = 0;
    scrollAttenuated_ = attenuated;
}

void ListView::stepScroll(float dt) {
    scrollElapsed_ += dt;
    // Frames of 1/60 s add up to a hair under whole seconds: a scroll of
    // 5 s ends on its 300th frame.
    bool done = scrollElapsed_ + 1e-4f >= scrollTime_;
    float p = done ? 1 : scrollElapsed_ / scrollTime_;
    // The cubic ease covers most of the way early: at half the time p is 0.5 and eased is 1 -
    // 0.125 = 0.875.
    float eased = scrollAttenuated_ ? 1 - std::pow(1 - p, 3.0f) : p;
    // An edge target is looked up each frame: items may change size meanwhile.
    Vec2 to = scrollEdge_ == Edge::NONE ? scrollTo_ : edgePosition(scrollEdge_);
    // The position is computed from the start point, not added up frame by frame, so rounding does
    // not build up and the last frame, with eased at 1, lands on the target.
    inner_->setPosition(scrollFrom_ + (to - scrollFrom_) * eased);
    if (!done) return;
    // Motion must be cleared before the bounce, since startBounceBack may set it again. A fixed
    // target can end out of bounds when the content has shrunk during the scroll.
    stopMotion();
    if (isOutOfBounds()) startBounceBack();
}

void ListView::startBounceBack() {
    // The nearest end is the clamped offset: with ends -700 and 0, an offset of 40 springs back to
    // 0 and -730 to -700.
    float target = std::clamp(offset(), minOffset(), maxOffset());
    Vec2 to = inner_->getPosition();
    (isVertical() ? to.y : to.x) = target;
    if (bounce_) {
        startScroll(Edge::NONE, to, kBounceBackTime, true);
    } else {
        stopMotion();
        inner_->setPosition(to);
    }
}

void ListView::stepGlide(float dt) {
    float next = offset() + glideSpeed_ * dt;
    // With bounce off the glide ends exactly at the end it would have crossed, and its remaining
    // speed is dropped.
    if (!bounce_ && (next < minOffset() || next > maxOffset())) {
        setOffset(std::clamp(next, minOffset(), maxOffset()));
        stopMotion();
        return;
    }
    setOffset(next);
    // Past an end the glide is braked hard, then the content springs back.
    float timeConstant = isOutOfBounds() ? kOverscrollGlideTime : kGlideTime;
    // Exponential decay makes the slowing independent of the frame rate: two steps of dt/2 brake
    // as much as one of dt. Within bounds, a glide at 1000 points per second falls to kStopSpeed
    // after about 1.6 s.
    glideSpeed_ *= std::exp(-dt / timeConstant);
    if (std::fabs(glideSpeed_) >= kStopSpeed) return;
    stopMotion();
    if (isOutOfBounds()) startBounceBack();
}

void ListView::update(float dt) {
    if (dragging_) {
        // Keep the last few frames of finger travel for the release speed.
        if (sampleCount_ == samples_.size()) std::rotate(samples_.begin(), samples_.begin() + 1, samples_.end());
        else ++sampleCount_;
        // A finger held still records zero travel, so after four such frames the old movement has
        // left the samples and a release starts no glide.
        samples_[sampleCount_ - 1] = {dt, pendingTravel_};
        pendingTravel_ = 0;
    }
    if (motion_ == Motion::SCROLL) stepScroll(dt);
    else if (motion_ == Motion::GLIDE) stepGlide(dt);
}

// --- dragging -----------------------------------------------------------------------

float ListView::motionSpeed() const {
    if (motion_ == Motion::GLIDE) return glideSpeed_;
    if (motion_ != Motion::SCROLL || scrollTime_ <= 0) return 0;
    float p = std::min(1.0f, scrollElapsed_ / scrollTime_);
    float slope = scrollAttenuated_ ? 3 * (1 - p) * (1 - p) : 1;  // of the easing below
    Vec2 to = scrollEdge_ == Edge::NONE ? scrollTo_ : edgePosition(scrollEdge_);
    // The slope is the easing curve's derivative, which turns the mean speed into the current one.
    // An attenuated scroll of 600 points in 2 s averages 300 points per second but starts at 900.
    return along(to - scrollFrom_) * slope / scrollTime_;
}

// The first widget stands for the whole list, so with items of mixed sizes this is only the first
// one's pitch.
float ListView::itemPitch() const {
    for (Node* n : inner_->getChildren())
        if (auto* w = dynamic_cast<Widget*>(n)) return along(Vec2{w->getContentSize().width, w->getContentSize().height}) + getItemsMargin();
    return 0;
}

bool ListView::handlePress(Touch* touch) {
    if (dragTouchId_ != -1) return false;  // one finger drives the list
    dragTouchId_ = touch->getId();
    dragging_ = false;
    pressLocation_ = lastDragLocation_ = touch->getLocation();
    pendingTravel_ = 0;
    sampleCount_ = 0;
    // The speed has to be read before stopMotion, after which it is 0. With a pitch of 100 points
    // the limit is 25 points a frame, or 1500 points per second. Without items the pitch is 0 and
    // any movement counts as caught.
    bool caught = std::fabs(motionSpeed()) * kFrameSeconds > kUncertainPitches * itemPitch();
    stopMotion();  // a finger catches a glide or a scroll
    return caught;
}

void ListView::handleMove(Touch* touch, Widget* sender) {
    if (touch->getId() != dragTouchId_) return;
    Vec2 at = touch->getLocation();
    if (!dragging_) {
        if (std::fabs(along(at - pressLocation_)) < kDragThreshold) return;
        dragging_ = true;
        // From here the drag belongs to the list, so the item gives up its touch. When the list
        // itself was pressed, sender is the list and there is nothing to interrupt.
        if (sender && sender != this) sender->interruptTouch();
    }
    // Until the threshold is passed lastDragLocation_ still holds the press point, so the first
    // step includes that distance and the content catches up with the finger.
    float travel = along(at - lastDragLocation_);
    lastDragLocation_ = at;
    dragBy(travel);
}

void ListView::dragBy(float travel) {
    float from = offset();
    float to = from + travel;
    // With bounce on, a step that ends past an end and leads outwards is halved: from offset 0, 20
    // points of finger travel move the content 10. A drag back towards the content keeps its full
    // length.
    if (!bounce_) to = std::clamp(to, minOffset(), maxOffset());
    else if ((to > maxOffset() && travel > 0) || (to < minOffset() && travel < 0)) to = from + travel * kOverscrollDrag;
    setOffset(to);
    // What the container really moved is recorded, not the finger's travel, so pushing against a
    // fixed end builds up no release speed.
    pendingTravel_ += to - from;
}

float ListView::releaseSpeed() const {
    // Travel since the last update is counted although it has no frame time yet. Four frames of
    // 1/60 s with 10 points each and nothing pending give 40 / 0.0667, about 600 points per
    // second.
    float travel = pendingTravel_, time = 0;
    for (size_t i = 0; i < sampleCount_; ++i) {
        travel += samples_[i].travel;
        time += samples_[i].dt;
    }
    // No frame has passed since the drag began: no speed to measure.
    if (time <= 0) return 0;
    return std::clamp(travel / time, -kMaxGlideSpeed, kMaxGlideSpeed);
}

void ListView::handleRelease(Touch* touch) {
    if (touch->getId() != dragTouchId_) return;
    // The speed is taken before the fields below are reset, because releaseSpeed reads the samples
    // and the pending travel. A press that never became a drag has speed 0.
    float speed = dragging_ ? releaseSpeed() : 0;
    dragTouchId_ = -1;
    dragging_ = false;
    sampleCount_ = 0;
    pendingTravel_ = 0;
    // Returning to the bounds goes before gliding. This also resumes a bounce that a finger had
    // caught halfway, even if it never dragged.
    if (isOutOfBounds()) {
        startBounceBack();
    } else if (inertia_ && std::fabs(speed) >= kStopSpeed) {
        motion_ = Motion::GLIDE;
        glideSpeed_ = speed;
    }
}

// --- touches ------------------------------------------------------------------------

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // The result is not needed here: the finger landed on the list itself, so there is no item to
    // interrupt.
    handlePress(touch);
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    handleMove(touch, this);
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    handleRelease(touch);
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    handleRelease(touch);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A list that takes no touches hands the event to the base class instead of dragging.
    if (!isTouchEnabled() || !isEnabled()) {
        Widget::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            // On a fast-moving list the finger only stops the motion, so the item beneath loses
            // the touch at once.
            if (handlePress(touch) && sender && sender != this) sender->interruptTouch();
            break;
        case TouchEventType::MOVED: handleMove(touch, sender); break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleRelease(touch); break;
    }
}

// --- lifecycle and drawing ------------------------------------------------------------

void ListView::onEnter() {
    Widget::onEnter();
    // Scrolls, glides and drag sampling advance in update, so none of them would progress without
    // this.
    scheduleUpdate();
}

void ListView::onExit() {
    // The finger's release may not arrive once the list has left the scene; a stale id would make
    // handlePress refuse later presses.
    dragTouchId_ = -1;
    dragging_ = false;
    Widget::onExit();
}

void ListView::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    if (!isVisible()) return;
    // A raised global z puts off the visit to a later pass; clip then.
    bool putOff = getGlobalZOrder() != 0 && getGlobalZOrder() != r.currentGlobalZ();
    if (!clipping_ || putOff) {
        Widget::visit(r, parentToWorld, parentOpacity);
        return;
    }
    Affine world = parentToWorld * nodeToParentTransform();
    // The viewport is converted to world coordinates for the clip. Each push needs its pop after
    // the children are drawn, or the clip would stay on for whatever is drawn next.
    r.pushClipRect(world.applyToRect({0, 0, contentSize_.width, contentSize_.height}));
    Widget::visit(r, parentToWorld, parentOpacity);
    r.popClipRect();
}

NodeDescription ListView::describe() const {
    NodeDescription d;
    d.kind = "list";
    return d;
}

}  // namespace pe::ui

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Assert.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Renderer.h"

namespace pe {

namespace {
unsigned nextOrderOfArrival = 1;

ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
}  // namespace

Node* Node::create() { return autoreleased(new Node()); }

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        child->setParent(nullptr);
        child->release();
    }
    children_.clear();
    removeAllAdornments();
    if (Director* d = Director::peekInstance()) {
        if (d->getActionManager()) d->getActionManager()->removeAllActionsFromTarget(this);
        if (d->getScheduler()) d->getScheduler()->unscheduleAllForTarget(this);
        if (d->getEventDispatcher()) d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

Affine Node::nodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor)
    Vec2 anchor = anchorInPoints();
    float c = 1, s = 0;
    if (rotation_ != 0) {
        float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Affine t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += anchor;  // the position names the lower-left corner
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    if (rotation_ == 0) {
        // Unrotated: the box follows from position, anchor and scale alone
        // (visited-point tests ask for hundreds of these per move event).
        Vec2 anchor = anchorInPoints();
        Vec2 origin = position_;
        if (ignoreAnchor_) origin += anchor;
        float x0 = origin.x - anchor.x * scaleX_, x1 = x0 + contentSize_.width * scaleX_;
        float y0 = origin.y - anchor.y * scaleY_, y1 = y0 + contentSize_.height * scaleY_;
        return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : INVALID_TAG); }
void Node::addChild(Node* child, int localZ) { addChild(child, localZ, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZ, int tag) {
    PE_ASSERT(child, "addChild: the child is null; a create() that failed gives an empty node, never null");
    PE_ASSERT(child != this, "addChild: a node cannot be its own child; add it to another node");
    if (!child || child == this) return;
    if (child->parent_) {
        // A node has one parent; moving it keeps it alive across the move.
        RefPtr<Node> keep(child);
        child->removeFromParentAndCleanup(false);
        addChild(child, localZ, tag);
        return;
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZ);
    child->setParent(this);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    childrenChanged();
}

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZ;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else localZ_ = z;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    children_.erase(children_.begin() + static_cast<long>(index));
    childrenChanged();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager().getNumberOfRunningActionsInTarget(this); }

// --- scheduling ---------------------------------------------------------------

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, !running_); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, std::string key, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(this, std::move(key), std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, std::string key) {
    schedule(std::move(callback), std::move(key), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    // Children may change while entering: walk a snapshot.
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids) c->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) c->cleanup();
}

void Node::pause() {
    actionManager().pauseTarget(this);
    scheduler().pauseTarget(this);
}

void Node::resume() {
    actionManager().resumeTarget(this);
    scheduler().resumeTarget(this);
}

// --- drawing ------------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    if (!visible_) return;
    if (globalZ_ != 0 && globalZ_ != r.currentGlobalZ()) {
        r.defer({this, parentToWorld, parentOpacity, globalZ_});
        return;
    }
    Affine world = parentToWorld * drawTransform_ * nodeToParentTransform();
    float opacity = parentOpacity * (opacity_ / 255.0f);
    float childOpacity = cascadeOpacity_ ? opacity : parentOpacity;
    const auto& kids = getChildren();
    // The last child that hides what is drawn before it: that is drawn only
    // where it can still show.
    size_t cover = kids.size();
    std::optional<Rect> through;
    if (r.drawsPixels())
        for (size_t j = kids.size(); j-- > 0 && !through;)
            if (kids[j]->visible_ && kids[j]->globalZ_ == 0 && (through = kids[j]->seeThrough(r, world, childOpacity)))
                cover = j;
    bool clipped = through.has_value();
    if (clipped) r.pushClipRect(*through);
    auto visitChild = [&](size_t j) {
        if (clipped && j == cover) {
            r.popClipRect();
            clipped = false;
        }
        kids[j]->visit(r, world, childOpacity);
    };
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) visitChild(i);
    draw(r, world, opacity);
    for (Node* a : adornments_) a->visit(r, world, opacity);
    for (; i < kids.size(); ++i) visitChild(i);
    if (clipped) r.popClipRect();
}

void Node::addAdornment(Node* n) {
    if (!n || n == this) return;
    n->retain();
    adornments_.push_back(n);
}

void Node::removeAdornment(Node* n) {
    auto it = std::find(adornments_.begin(), adornments_.end(), n);
    if (it == adornments_.end()) return;
    adornments_.erase(it);
    n->release();
}

void Node::removeAllAdornments() {
    for (Node* a : adornments_) a->release();
    adornments_.clear();
}

NodeDescription Node::describe() const { return {}; }

void Node::attachListener(EventListener* l) { listeners_.push_back(l); }
void Node::detachListener(EventListener* l) { std::erase(listeners_, l); }

}  // namespace pe

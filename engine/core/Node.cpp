/*
 * Keeps a tree of retained nodes: where each one sits, in what order siblings stand, whether they
 * run, and how they are drawn. Transforms and boxes are worked out on demand from the stored
 * position, anchor, scale and rotation, while the child list is sorted only when getChildren()
 * next asks for it. Actions and callbacks live in the director's managers, keyed by node, and
 * follow running_ through onEnter() and onExit(). visit() walks the children in sorted order
 * around the node's own picture, clipping or skipping what opaque children cover. The state
 * functions at the end fold the same inputs into a number, so that unchanged drawing can be
 * recognised.
 */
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
#include "engine/core/StillPicture.h"

namespace pe {

namespace {
// One counter serves all parents, so a node moved between parents also gets a fresh number and
// lands after siblings of equal z.
unsigned nextOrderOfArrival = 1;
unsigned long gOrderGeneration = 0;

// Dereferences without a test, so these two helpers need a live director with its managers; the
// destructor tests each pointer instead.
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
}  // namespace

Node* Node::create() { return autoreleased(new Node()); }

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // Another owner may hold a reference, so the child can outlive this node; its parent
        // pointer must not be left dangling.
        child->setParent(nullptr);
        child->release();
    }
    children_.clear();
    removeAllAdornments();
    // The managers and the dispatcher are addressed by this node's raw pointer, so their entries
    // have to go before the memory does.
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
        // The sign is flipped because positive angles turn counter-clockwise with y pointing up.
        // For 90 degrees c is about 0 and s is -1, so the node's x axis (1, 0) maps to (0, -1), a
        // clockwise quarter turn.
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
    // Only the unscaled anchor is added, so scale still grows the node about its anchor: position
    // 100, anchor 20 and scale 2 give tx = 100 + 20 - 40 = 80. At scale 1 unrotated, tx is the
    // position itself.
    if (ignoreAnchor_) pos += anchor;  // the position names the lower-left corner
    // Solves for the translation that puts the anchor on pos. A 40 by 20 node with anchor (0.5,
    // 0.5), scale 2 and position (100, 50) has its anchor at (20, 10), so tx = 100 - 40 = 60 and
    // ty = 50 - 20 = 30.
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, ending in the root's space. The cost grows with
    // depth, as nothing is cached, and drawTransform_ is left out although visit() applies it.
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
        // A negative scale puts x1 left of x0, hence the minimum and the absolute value. Width 40,
        // anchor 0.5, scale -1 and position 100 give x0 = 120 and x1 = 80: a box from 80, 40 wide.
        return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- tree -------------------------------------------------------------------

unsigned long Node::orderGeneration() { return gOrderGeneration; }

void Node::setGlobalZOrder(float z) {
    // Setting the same value again leaves the generation alone, so orders kept by others stay
    // valid.
    if (z != globalZ_) ++gOrderGeneration;
    globalZ_ = z;
}

// The null test lets a null child reach the three-argument overload, which handles it. That
// overload is virtual, so an override of it sees these calls too.
void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : INVALID_TAG); }
void Node::addChild(Node* child, int localZ) { addChild(child, localZ, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZ, int tag) {
    PE_ASSERT(child, "addChild: the child is null; a create() that failed gives an empty node, never null");
    PE_ASSERT(child != this, "addChild: a node cannot be its own child; add it to another node");
    if (!child || child == this) return;
    if (child->parent_) {
        // A node has one parent; moving it keeps it alive across the move.
        RefPtr<Node> keep(child);
        // Without cleanup the actions and callbacks survive the move: onExit() pauses them if the
        // old parent was running, and onEnter() resumes them under a running one. The repeated
        // call then finds no parent and takes the ordinary path.
        child->removeFromParentAndCleanup(false);
        addChild(child, localZ, tag);
        return;
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZ);
    child->setParent(this);
    // The child is already in the list with its parent set, so its hooks can look up the tree.
    // Under a parent that is not running, it waits for that parent's own onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    childrenChanged();
}

// Appends and marks the list dirty instead of sorting, so adding many children in a row costs one
// sort at the next getChildren().
void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    ++gOrderGeneration;
}

void Node::reorderChild(Node* child, int localZ) {
    if (!child || child->parent_ != this) return;
    child->localZ_ = localZ;
    // A new arrival number is taken even when z stays the same, so reordering to the current z
    // brings the child in front of its equals.
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
    ++gOrderGeneration;
}

void Node::setLocalZOrder(int z) {
    // Without a parent the value is only stored; addChild(child) picks it up later.
    if (parent_) parent_->reorderChild(this, z);
    else localZ_ = z;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Lower z comes first, then earlier arrival: arrivals 5 and 6 at z 0 and arrival 7 at z -1
    // sort as 7, 5, 6.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, not a copy. A walk whose callbacks may add or remove children needs a
// snapshot, as the lifecycle methods take.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // The exit hooks and cleanup run while the child still has its parent and its place in the
    // list.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    children_.erase(children_.begin() + static_cast<long>(index));
    ++gOrderGeneration;
    childrenChanged();
    // Comes last because it may drop the final reference and destroy the child.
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

// Going from the back means no erase has to shift other children, and testing for empty each time
// also catches children that a hook adds meanwhile.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// The parent gives up its reference, which may destroy this node; a caller that goes on using it
// must hold a reference of its own.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only. With duplicate tags the first in drawing order wins, that is, the
// lowest z.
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
    // On a node that is not running the action starts paused, and resume() in onEnter() sets it
    // going. The scheduling calls pass the same flag.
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
    // Repeat 0 means no further calls after the first, so the callback runs once, after the delay.
    schedule(std::move(callback), std::move(key), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk: a child added by another child's onEnter() is entered at once by
    // addChild(), and since it is not in the snapshot it is not entered twice.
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
    // This node is paused and marked as not running before its children exit, so a child added
    // during the walk is not entered.
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids) c->onExit();
}

// Works through the whole subtree, running or not. The unsorted list will do, since the order does
// not matter here.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids) c->cleanup();
}

// Acts on this node alone; onExit() reaches the children by walking them.
void Node::pause() {
    actionManager().pauseTarget(this);
    scheduler().pauseTarget(this);
}

void Node::resume() {
    actionManager().resumeTarget(this);
    scheduler().resumeTarget(this);
}

// --- drawing ------------------------------------------------------------------

namespace {

// Whether anything in the subtree or its adornments draws after the tree (a
// global z): such a subtree is still visited where it is hidden, so that it
// defers that part.
bool defersAny(const Node* n) {
    if (n->getGlobalZOrder() != 0) return true;
    for (const Node* a : n->getAdornments())
        if (defersAny(a)) return true;
    for (const Node* c : n->getChildren())
        if (defersAny(c)) return true;
    return false;
}

// Written as a negation so that a NaN size counts as empty too.
bool isEmpty(const Rect& r) { return !(r.size.width > 0 && r.size.height > 0); }

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Clamped for rectangles that do not meet: 0..10 and 20..30 give x0 = 20 and x1 = 10, so width
    // 0 rather than -10.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The children that hide what is drawn before them (Node::seeThrough), from
// the top down: what comes before covers[k].index shows only inside
// covers[k].through (nowhere when hidesAll). The search ends at a child that
// hides everything beneath it.
struct Covers {
    struct Cover {
        size_t index;
        Rect through;
        bool hidesAll;     // nothing before it shows
        bool opaqueAlone;  // the child alone hides everything before it
    };
    static constexpr int kMost = 4;  // deeper covers are not looked for: what they hide is drawn
    Cover at[kMost];
    int count = 0;
};

// Each entry's rectangle is already cut by the covers above it. If child 4 shows what is beneath
// in (0, 0, 100, 100) and child 2 in (50, 50, 100, 100), the entries are {4, (0, 0, 100, 100)} and
// {2, (50, 50, 50, 50)}: children 0 and 1 show only in the small square, 2 and 3 in the large one,
// 5 everywhere.
Covers findCovers(Renderer& r, const std::vector<Node*>& kids, const Affine& world, float childOpacity) {
    Covers c;
    std::optional<Rect> through;
    for (size_t j = kids.size(); j-- > 0 && c.count < Covers::kMost;) {
        const Node* kid = kids[j];
        // A hidden child covers nothing, and one with a global z is not drawn at this place in the
        // order.
        if (!kid->isVisible() || kid->getGlobalZOrder() != 0) continue;
        std::optional<Rect> own = kid->seeThrough(r, world, childOpacity);
        if (!own) continue;
        through = through ? intersection(*through, *own) : *own;
        // Two covers with separate rectangles hide everything together though neither does alone,
        // so both facts are kept: the first skips children, the second lets a still picture begin.
        c.at[c.count++] = {j, *through, isEmpty(*through), isEmpty(*own)};
        if (isEmpty(*through)) break;
    }
    return c;
}

}  // namespace

void Node::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    if (!visible_) return;
    // The renderer is handed the same arguments, so the later visit, with the current global z
    // equal to this one, draws as if in place. Descendants of global z 0 come along with it.
    if (globalZ_ != 0 && globalZ_ != r.currentGlobalZ()) {
        r.defer({this, parentToWorld, parentOpacity, globalZ_});
        return;
    }
    Affine world = parentToWorld * drawTransform_ * nodeToParentTransform();
    const FillSavings& savings = fillSavings();
    bool pixels = r.drawsPixels();
    // Collapsed to a line or a point: nothing of the subtree shows.
    if (pixels && savings.emptyDrawsDropped && world.a * world.d - world.b * world.c == 0) return;
    float opacity = parentOpacity * (opacity_ / 255.0f);
    // Without cascading, children ignore this node's fade: with a parent opacity of 0.5 and
    // opacity_ 128 the node draws at about 0.25 and its children at 0.5.
    float childOpacity = cascadeOpacity_ ? opacity : parentOpacity;
    const auto& kids = getChildren();
    Covers covers;
    if (pixels && !kids.empty()) covers = findCovers(r, kids, world, childOpacity);

    // The cover that governs a position is the lowest one above it; k walks
    // up the covers as the children are drawn in order.
    int k = covers.count - 1;
    int clipOf = -1;  // the cover whose rectangle is pushed
    // Keeps at most one rectangle of this visit pushed, changing it only when the governing cover
    // changes. A cover that hides everything pushes none, because hidden children are skipped or
    // visited under an empty clip.
    auto governedBy = [&](int cover) {
        if (cover == clipOf) return;
        if (clipOf >= 0) r.popClipRect();
        clipOf = cover >= 0 && !covers.at[cover].hidesAll ? cover : -1;
        if (clipOf >= 0) r.pushClipRect(covers.at[clipOf].through);
    };
    auto hidden = [&] { return k >= 0 && covers.at[k].hidesAll; };
    // Takes i by reference, so the second call goes on where the first stopped.
    auto visitUpTo = [&](size_t& i, size_t stop) {
        while (i < stop) {
            while (k >= 0 && covers.at[k].index <= i) --k;
            governedBy(k);
            Node* kid = kids[i];
            if (hidden()) {
                if (defersAny(kid)) {
                    // The empty clip keeps this visit's pixels off the screen while descendants
                    // with a global z still reach defer().
                    r.pushClipRect({});
                    kid->visit(r, world, childOpacity);
                    r.popClipRect();
                }
                ++i;
                continue;
            }
            // An opaque child over the whole window may draw the still ones
            // from it on from their picture.
            if (kid->still_ && savings.stillPictures && covers.count > 0 &&
                covers.at[covers.count - 1].index == i && covers.at[covers.count - 1].opaqueAlone) {
                // The picture must stop before the next cover above, where the clip changes: with
                // covers at 2 and 5 among 8 children, one begun at 2 ends before 5.
                size_t end = k >= 0 ? std::min(stop, covers.at[k].index) : stop;
                if (!stillPicture_) stillPicture_ = std::make_unique<StillPicture>();
                size_t next = stillPicture_->draw(r, kids, i, end, world, childOpacity);
                // No progress means the picture took no child, so this one is visited in the usual
                // way.
                if (next > i) {
                    i = next;
                    continue;
                }
            }
            kid->visit(r, world, childOpacity);
            ++i;
        }
    };
    size_t i = 0, firstAbove = 0;
    while (firstAbove < kids.size() && kids[firstAbove]->localZ_ < 0) ++firstAbove;
    visitUpTo(i, firstAbove);
    // The node's own picture lies under the children from firstAbove on.
    while (k >= 0 && covers.at[k].index < firstAbove) --k;
    // Covers among the children of negative z lie beneath the node's picture and were passed over,
    // so they do not clip it.
    governedBy(k);
    if (!hidden()) {
        draw(r, world, opacity);
        for (Node* a : adornments_) a->visit(r, world, opacity);
    } else {
        // Under an opaque child, yet an adornment of a global z of its own
        // draws later over everything.
        for (Node* a : adornments_) {
            if (!defersAny(a)) continue;
            r.pushClipRect({});
            a->visit(r, world, opacity);
            r.popClipRect();
        }
    }
    visitUpTo(i, kids.size());
    // Pops whatever is still pushed, leaving the renderer's clip stack as it was on entry.
    governedBy(-1);
}

bool Node::addDrawState(DrawState& s) const {
    s.add(drawTransform_);
    s.add(nodeToParentTransform());
    s.add(contentSize_.width);
    s.add(contentSize_.height);
    // Every field gets bits of its own: opacity and the colour parts eight each, then one per flag
    // from bit 32 on. A new flag needs a free bit, or two different nodes could fold to the same
    // value.
    s.add(uint64_t{opacity_} | uint64_t{color_.r} << 8 | uint64_t{color_.g} << 16 | uint64_t{color_.b} << 24 |
          uint64_t{visible_} << 32 | uint64_t{cascadeOpacity_} << 33 | uint64_t{overhangs_} << 34);
    s.add(globalZ_);
    // Adornments draw as part of the node.
    for (const Node* a : adornments_) {
        // The address makes a swapped adornment count as a change even when its fields are equal.
        s.add(a);
        // This is the picture walk even when a frame state is being taken through the default
        // addFrameState(), so an adornment with a global z makes that fail as well.
        if (!addSubtreeDrawState(a, s)) return false;
    }
    return true;
}

namespace {

template <bool kFrame>
bool addSubtreeState(const Node* n, DrawState& state) {
    // What draws after the tree is not in a picture of its place in it.
    if (!kFrame && n->getGlobalZOrder() != 0) return false;
    // After a false return the state holds only part of the subtree and must not be compared.
    if (!(kFrame ? n->addFrameState(state) : n->addDrawState(state))) return false;
    // The hidden node's own state is already in, but changes beneath it do not count, as visit()
    // would not reach them.
    if (!n->isVisible()) return true;
    for (const Node* c : n->getChildren()) {
        state.add(c);
        if (!addSubtreeState<kFrame>(c, state)) return false;
    }
    return true;
}

}  // namespace

bool addSubtreeDrawState(const Node* n, DrawState& state) { return addSubtreeState<false>(n, state); }
bool addSubtreeFrameState(const Node* n, DrawState& state) { return addSubtreeState<true>(n, state); }

// Sets no parent and calls no hooks. A node added twice is retained and drawn twice, and
// removeAdornment() undoes one of these at a time.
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

void Node::attachListener(EventListener* l) {
    // Stored without a retain, so a listener must be detached before it is destroyed.
    listeners_.push_back(l);
    ++gOrderGeneration;
}
void Node::detachListener(EventListener* l) {
    std::erase(listeners_, l);
    ++gOrderGeneration;
}

}  // namespace pe

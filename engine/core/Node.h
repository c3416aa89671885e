// The scene-graph node: geometry, children, actions, scheduled callbacks and
// the lifecycle (enter parent-first, exit children-first).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/base/Types.h"

namespace pe {

class Action;
class Renderer;
class EventListener;
class JsonWriter;
class StillPicture;

// Everything that decides how a node draws, folded into one number: two
// nodes (or one node at two times) with the same state draw the same pixels.
class DrawState {
public:
    void add(uint64_t v) {
        // splitmix64's finaliser over the running value: every bit of v
        // reaches every bit of the state.
        uint64_t z = state_ + v + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        state_ = z ^ (z >> 31);
    }
    void add(float v) {
        uint32_t bits;  // the float's bits (the browser build's library has no std::bit_cast)
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    // Any other whole number (a size_t is 32 bits in the browser build).
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, uint64_t>)
    void add(T v) {
        add(static_cast<uint64_t>(v));
    }
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void add(const Affine& t) {
        for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) add(v);
    }
    uint64_t value() const { return state_; }

private:
    uint64_t state_ = 0;
};

// Values a node reports in a state dump (see Node::describe).
struct NodeDescription {
    const char* kind = "node";  // scene, layer, sprite, menu, item, button, list, label, canvas, particles, progress
    std::string image;          // empty: no image
    bool hasPercentage = false;
    float percentage = 0;
    bool hasActive = false;
    bool active = false;
    bool hasText = false;
    std::string text;
};

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;

    // --- geometry -------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // When on, children's opacity is multiplied by this node's (layers, menus).
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // A scene's backdrop (its background picture) goes on into any room the
    // window has around the scene (Director::drawScene).
    void setBackdrop(bool on) { backdrop_ = on; }
    bool isBackdrop() const { return backdrop_; }
    // A node that is drawn whole into the room beside its scene while part of
    // it lies inside the scene (a tool held at the scene's edge); wholly
    // outside, it stays unseen like every other node.
    void setOverhangs(bool on) { overhangs_ = on; }
    bool overhangs() const { return overhangs_; }

    // Box in the parent's coordinates; a node at scale 0 has a zero-size box
    // at its position.
    Rect getBoundingBox() const;
    Rect getWorldBoundingBox() const;
    Vec2 getWorldPosition() const { return convertToWorldSpace(anchorInPoints()); }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + anchorInPoints()); }
    Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - anchorInPoints(); }
    Vec2 anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

    // --- identity and order ---------------------------------------------
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Nodes with a higher global z draw (and are touched) above every node
    // with a lower one, wherever they stand in the tree.
    void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZ_; }
    unsigned getOrderOfArrival() const { return orderOfArrival_; }
    // Counts every change of any tree's shape or order (children added,
    // removed or reordered, a z changed, a listener attached or detached):
    // what follows the drawing order may be kept while it stays.
    static unsigned long orderGeneration();

    // --- tree -----------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZ);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    Node* getParent() const { return parent_; }
    // Children sorted by local z, then order of arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }

    // --- actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling -------------------------------------------------------
    // update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // A keyed callback every `interval` seconds (0: every frame), repeated
    // `repeat` more times after the first (UINT32_MAX: forever), starting
    // after `delay`.
    void schedule(std::function<void(float)> callback, std::string key, float interval = 0,
                  unsigned repeat = UINT32_MAX, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, std::string key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- lifecycle --------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // The window under the running scene changed (turned, resized) or this
    // node's scene came on it: a node that reaches into the room beside the
    // scene lays itself out again (Director::windowChanged).
    virtual void onWindowChanged() {}
    // Stops actions and callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Pauses / resumes this node's actions, callbacks and listeners.
    void pause();
    void resume();

    // --- drawing ----------------------------------------------------------
    // Draws this node and its subtree. `parentToWorld` is the parent's
    // transform, `parentOpacity` the cascaded opacity (0..1).
    virtual void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity);
    // Draws the node itself; `world` is this node's node-to-world transform.
    virtual void draw(Renderer& r, const Affine& world, float opacity) {}
    // When this node, visited with `parentToWorld` and `parentOpacity`,
    // hides everything drawn before it but inside a rectangle (world points;
    // empty: all of it), that rectangle: the parent draws what comes before
    // it clipped there. Nothing (the default) when what lies beneath may
    // show anywhere.
    virtual std::optional<Rect> seeThrough(Renderer& r, const Affine& parentToWorld, float parentOpacity) const {
        return std::nullopt;
    }

    // --- what drawing alone sees ---------------------------------------------
    // A transform (in the parent's space) applied to this node's picture and
    // subtree before its own: a wobble or a hop that is seen but moves
    // nothing. Position, boxes, touches and dumps ignore it.
    void setDrawTransform(const Affine& t) { drawTransform_ = t; }
    const Affine& getDrawTransform() const { return drawTransform_; }
    // Pictures drawn over this node's own (after draw(), before the children
    // of z >= 0), in its space: a face on a character. They are not
    // children: no box, touch, dump or child count sees them, and they run
    // no actions or callbacks of their own. Retained while attached.
    void addAdornment(Node* n);
    void removeAdornment(Node* n);
    void removeAllAdornments();
    const std::vector<Node*>& getAdornments() const { return adornments_; }

    // --- still children ---------------------------------------------------
    // A still node is expected to look the same for a while (a background, a
    // body, a layer waiting for its phase). The children an opaque picture
    // over the whole window begins (Sprite::seeThrough) are drawn by their
    // parent from one picture of them, as long as that child and the ones
    // after it are still or draw nothing (hidden); the picture is made again
    // a few frames after any of them changes (transform, picture, opacity,
    // colour, visibility, children), and while one changes it and those
    // after it are drawn as usual. Marking a node that does change is never
    // wrong, only a picture made in vain.
    void setStill(bool still) { still_ = still; }
    bool isStill() const { return still_; }
    // Adds to `state` everything that decides how this node draws itself
    // (not its children, which the caller walks). A node that draws from
    // anything more than its Node fields reports that too; false when it
    // draws from what no state tells (it moves by itself: particles, a
    // canvas), and it is then never kept in a picture.
    virtual bool addDrawState(DrawState& state) const;
    // The same for a whole frame: what decides this node's pixels in the
    // frame (the director draws nothing when no node's state changed). A
    // canvas counts its drawings, an emitter that is done draws nothing;
    // false when the node looks different every frame (live particles).
    virtual bool addFrameState(DrawState& state) const { return addDrawState(state); }
    // The picture of the still children, once one was looked for.
    const StillPicture* stillPicture() const { return stillPicture_.get(); }

    // --- introspection ------------------------------------------------------
    virtual NodeDescription describe() const;

    // Event listeners registered with this node are dropped when it is destroyed.
    void attachListener(EventListener* l);
    void detachListener(EventListener* l);
    bool hasListeners() const { return !listeners_.empty(); }

    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }

protected:
    void sortChildrenIfNeeded() const;
    virtual void childrenChanged() {}

    Vec2 position_;
    Vec2 anchor_{0, 0};
    bool ignoreAnchor_ = false;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    bool backdrop_ = false;
    bool overhangs_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned orderOfArrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;
    std::vector<EventListener*> listeners_;
    void* userData_ = nullptr;
    Affine drawTransform_;
    std::vector<Node*> adornments_;
    bool still_ = false;
    std::unique_ptr<StillPicture> stillPicture_;  // of its still children, once they are drawn so

private:
    void setParent(Node* p) { parent_ = p; }
    void detachChild(Node* child, size_t index, bool cleanup);
    void insertChild(Node* child, int z);
};

// The draw state of `n` and of its whole subtree; false when some node in it
// cannot be kept in a picture (Node::addDrawState).
bool addSubtreeDrawState(const Node* n, DrawState& state);
// The frame state (Node::addFrameState) of `n` and its whole subtree; false
// when some node in it changes every frame.
bool addSubtreeFrameState(const Node* n, DrawState& state);

}  // namespace pe

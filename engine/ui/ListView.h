// A scrolling list of widgets in a row or a column.
//
// The list's content size is its viewport and its position names the
// viewport's lower-left corner. The items live in the inner container, a
// layout that is at least as large as the viewport and moves inside it: a
// drag moves it with the finger (a drag that starts on an item takes the
// touch from the item once the finger has travelled a few points along the
// list), a release keeps it gliding and slowing down, and past either end
// it bounces back (or stops at the end when bounce is off). The list clips
// its items to the viewport, both when drawn and when touched.
//
// Inner container positions, in the list's coordinates: a column is at its
// top when the container's top edge meets the viewport's (y = viewport
// height - inner height) and at its bottom at y = 0; a row is at its left
// end at x = 0 and at its right end at x = viewport width - inner width.
#pragma once

#include <array>
#include <vector>

#include "engine/ui/Layout.h"

namespace pe::ui {

class ListView : public Widget {
public:
    enum class Direction { VERTICAL, HORIZONTAL };
    using Gravity = LinearGravity;

    static ListView* create();

    // Lays the items out again and shows the start (top / left).
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    // The viewport; the list shows its start again.
    void setContentSize(Size viewport) override;

    void setItemsMargin(float points) { inner_->setItemsMargin(points); }
    float getItemsMargin() const { return inner_->getItemsMargin(); }
    // Inner margins between the container's edges and the items.
    void setPadding(float left, float top, float right, float bottom) { inner_->setPadding({left, top, right, bottom}); }
    Padding getPadding() const { return inner_->getPadding(); }
    // Default CENTER_VERTICAL: a row's items centred across it, a column's at its left.
    void setGravity(Gravity g) { inner_->setGravity(g); }
    Gravity getGravity() const { return inner_->getGravity(); }

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // On by default: a released drag keeps gliding.
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    // On by default.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const override { return clipping_; }

    // Scroll bar settings are kept for callers; the bar itself is not drawn.
    void setScrollBarEnabled(bool on) { scrollBarEnabled_ = on; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarWidth(float points) { scrollBarWidth_ = points; }
    float getScrollBarWidth() const { return scrollBarWidth_; }
    void setScrollBarColor(Color3B c) { scrollBarColor_ = c; }
    Color3B getScrollBarColor() const { return scrollBarColor_; }
    void setScrollBarPositionFromCorner(Vec2 offset) { scrollBarCorner_ = offset; }
    Vec2 getScrollBarPositionFromCorner() const { return scrollBarCorner_; }

    // Items follow each other in the order they are pushed.
    void pushBackCustomItem(Widget* item);
    std::vector<Widget*> getItems() const;
    Widget* getItem(size_t index) const;
    void removeAllItems() { inner_->removeAllChildren(); }

    Layout* getInnerContainer() const { return inner_; }
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    void setInnerContainerPosition(Vec2 p) { inner_->setPosition(p); }
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }

    // The list lays out whenever its items or settings change; these lay out
    // at once all the same.
    void forceDoLayout() { inner_->doLayout(); }
    void doLayout() { inner_->doLayout(); }

    // Jumps end any scrolling; scrolls take `seconds` and, attenuated, slow
    // down towards their end. A finger on the list stops a scroll or a glide
    // where it stands, and the item under it takes the touch as the player
    // saw it: touches are handled between frames, so the list stands where
    // the frame on the screen drew it. Only on a list moving more than
    // kUncertainPitches a frame does the finger do nothing but stop it, as
    // lists on phones do: the item it landed on is cancelled, not chosen (a
    // screen that trails the game by a frame may have shown a neighbour there).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    // Scrolls (jumps with seconds <= 0) until the inner container stands at
    // `offset` along the list (x of a row, y of a column), held within the
    // ends: 0 is the start, -(inner length - viewport) the far end.
    void scrollToOffset(float offset, float seconds, bool attenuated);
    float getScrollOffset() const { return offset(); }
    // The far end's offset (0 when everything fits).
    float getEndOffset() const { return minOffset(); }
    // A drag, a glide, a bounce or a scroll is going on.
    bool isScrolling() const { return dragTouchId_ != -1 || motion_ != Motion::NONE; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) override;
    NodeDescription describe() const override;

    // Tuning, in design points and seconds.
    static constexpr float kDragThreshold = 10;       // travel along the list before a drag starts
    static constexpr float kOverscrollDrag = 0.5f;    // share of finger travel past an end
    static constexpr float kGlideTime = 0.35f;        // time constant of a glide's slowing
    static constexpr float kOverscrollGlideTime = 0.05f;
    static constexpr float kStopSpeed = 10;           // points per second
    static constexpr float kMaxGlideSpeed = 4000;     // points per second
    static constexpr float kBounceBackTime = 0.3f;
    // Item pitches (an item and its margin) a frame of 1/60 s above which a
    // finger only stops the list: at a quarter pitch, a finger on an item's
    // middle is on that item in this frame and in the one before it.
    static constexpr float kUncertainPitches = 0.25f;
    static constexpr float kFrameSeconds = 1.0f / 60;
    // Points along the list from one item's start to the next's (0: no items).
    float itemPitch() const;

protected:
    ListView();
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    enum class Motion { NONE, SCROLL, GLIDE };
    enum class Edge { NONE, TOP, BOTTOM, LEFT, RIGHT };
    struct DragSample {
        float dt = 0;
        float travel = 0;
    };

    bool isVertical() const { return direction_ == Direction::VERTICAL; }
    float along(Vec2 v) const { return isVertical() ? v.y : v.x; }
    // Lowest and highest container position along the list.
    float minOffset() const;
    float maxOffset() const { return 0; }
    float offset() const { return along(inner_->getPosition()); }
    void setOffset(float o);
    bool isOutOfBounds() const { return offset() < minOffset() || offset() > maxOffset(); }
    Vec2 edgePosition(Edge e) const;

    void jumpTo(Edge e);
    void startScroll(Edge e, Vec2 target, float seconds, bool attenuated);
    void startBounceBack();
    void stopMotion() { motion_ = Motion::NONE; }
    // Points per second along the list, of a scroll, glide or bounce.
    float motionSpeed() const;
    void stepScroll(float dt);
    void stepGlide(float dt);

    // True when the press caught the list moving too fast to tell which item
    // the finger was on (the finger only stops it).
    bool handlePress(Touch* touch);
    void handleMove(Touch* touch, Widget* sender);
    void handleRelease(Touch* touch);
    void dragBy(float travel);
    float releaseSpeed() const;

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    bool clipping_ = true;
    bool scrollBarEnabled_ = true;
    float scrollBarWidth_ = 4;
    Color3B scrollBarColor_{52, 65, 87};
    Vec2 scrollBarCorner_{20, 20};

    // The finger on the list (on an item or on the list itself).
    int dragTouchId_ = -1;
    bool dragging_ = false;  // past the threshold: the container follows
    Vec2 pressLocation_;
    Vec2 lastDragLocation_;
    float pendingTravel_ = 0;  // dragged since the last frame
    std::array<DragSample, 4> samples_{};
    size_t sampleCount_ = 0;

    Motion motion_ = Motion::NONE;
    // A scroll: from `scrollFrom_` to an edge (followed if the content
    // changes size meanwhile) or to a fixed target.
    Edge scrollEdge_ = Edge::NONE;
    Vec2 scrollFrom_, scrollTo_;
    float scrollTime_ = 0, scrollElapsed_ = 0;
    bool scrollAttenuated_ = false;
    float glideSpeed_ = 0;  // points per second along the list
};

}  // namespace pe::ui

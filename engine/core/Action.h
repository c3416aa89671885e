// Timed actions. An action of duration d, run on a node, is stepped every
// frame with the frame's time and ends once d seconds of frames have passed
// since it started; composites (sequence, spawn, repeat) hand time over from
// one part to the next without losing or inventing any.
//
// Actions run on a node during a frame's action update begin counting on the
// next frame, so the time that passed before they existed is never theirs.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/base/Types.h"

namespace pe {

class Node;
class Sprite;
class SpriteFrame;

// Base of all actions. The life of an action, as the composites drive their parts, is
// startWithTarget, then step or update until it is finished, then stop; after that it can be
// started again.
class Action : public Ref {
public:
    // The tag an action carries until setTag gives it another.
    static constexpr int INVALID_TAG = -1;

    // Overrides call the base version first, since it sets the target_ that their later updates
    // work on.
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds, whereas update applies a given fraction. Composites that do their
    // own timing skip step on timed parts and call update directly.
    virtual void step(float dt) = 0;
    // t in [0, 1]: how far through the action.
    virtual void update(float t) {}
    virtual bool isDone() const = 0;
    // Gives a new action with the same parameters, not yet started. The tag, the target and the
    // managed flag are not carried over.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Bookkeeping of the action manager.
    bool isManaged() const { return managed_; }
    void setManaged(bool m) { managed_ = m; }

protected:
    // A plain pointer that is not retained: the node has to outlive the run, or the action has to
    // be stopped first.
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
    bool managed_ = false;
};

// An action whose length is known in advance, which Sequence, Spawn and Repeat need in order to
// share out time. RepeatForever derives from Action directly, so its type keeps it out of these
// composites.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Narrows the return type, so composites can clone their parts without a cast.
    FiniteTimeAction* clone() const override = 0;

protected:
    // In seconds. Instant actions keep the 0 set here, so they take up no time in a Sequence.
    float duration_ = 0;
};

// An action that happens at once: its whole effect on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    // Clearing done_ is what lets the action take effect again in each round of a Repeat.
    void startWithTarget(Node* target) override { FiniteTimeAction::startWithTarget(target); done_ = false; }
    // Does not look at done_ itself, so a second call would repeat the effect; advancePart asks
    // isDone first.
    void step(float) override { update(1); done_ = true; }
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

// Keeps the clock for actions that last a while. A typical subclass reads the node's state in
// startWithTarget, after calling the base version to set the target and reset the clock, and
// writes it in update.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // May run past the duration on the last step; RepeatForever takes the time to hand on from
    // this excess.
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

    // Tolerance for frame sums that should add up to a duration exactly.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    explicit ActionInterval(float duration) { duration_ = duration; }
    // Seconds since the start, in double so that adding small frame times to a long total loses
    // little. Only step advances it.
    double elapsed_ = 0;
};

// --- composites -------------------------------------------------------------

class Sequence : public ActionInterval {
public:
    // Returns null for an empty list; more than two actions become nested pairs.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Neither action may be null, as the constructor reads both durations.
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;

private:
    Sequence(FiniteTimeAction* a, FiniteTimeAction* b);
    FiniteTimeAction* actions_[2];
    // The fraction of the whole at which the second part takes over, set at each start.
    float split_ = 0;
    // Index of the part started last, or -1 while neither has been started in this run.
    int last_ = -1;
};

// Runs two parts side by side for as long as the longer one lasts; longer lists become spawns
// within spawns.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;

private:
    Spawn(FiniteTimeAction* a, FiniteTimeAction* b);
    // Once constructed, both parts last equally long, so either one may be a Sequence wrapping the
    // action given and a delay.
    FiniteTimeAction* one_;
    FiniteTimeAction* two_;
};

// Runs the inner action `times` times (up to 4294967295) back to back.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    // Called when the repeat runs by itself; update is called when it is part of another
    // composite. Both end in advanceTo, so rounds are counted in one place.
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    Repeat* clone() const override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    // Takes the time since the repeat started, not a frame's time. Finished rounds are not taken
    // back if a smaller value follows.
    void advanceTo(double seconds);
    double totalDuration_;
    FiniteTimeAction* inner_;
    unsigned times_;
    // Rounds finished so far; the action ends when this reaches times_.
    unsigned total_ = 0;
    // The time, counted from the start of the whole repeat, at which the current round ends.
    double nextDt_ = 0;
    // Keeps advanceTo from giving an instant action a partial update, which would set off its
    // effect.
    bool innerIsInstant_ = false;
};

// Is never done, so it ends only when something else stops it. It takes an ActionInterval because
// it needs getElapsed to carry time past the end into the next round.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;

private:
    explicit RepeatForever(ActionInterval* action);
    ActionInterval* inner_;
};

// --- interval actions -------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    // update is not overridden, so time passes and the node is left alone. This makes it the
    // filler for Spawn and for lists of one action.
    static DelayTime* create(float d);
    DelayTime* clone() const override { return create(duration_); }

private:
    using ActionInterval::ActionInterval;
};

// The goal is fixed and the path depends on where the node is at the start. Each update sets the
// whole position from start and goal, so moves made by other code in the meantime are overwritten.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float d, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override { return create(duration_, to_); }

protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 to_, start_;
};

// The goal depends on the start, so every new run goes on by another delta_. Two of these running
// at once don't add up, because each writes the position outright.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(duration_, delta_); }

private:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 delta_, start_;
};

// Parabolic hops ending `delta` away from the start.
class JumpBy : public ActionInterval {
public:
    // The hops are equally long and equally high; height is measured from the straight line
    // between start and end.
    static JumpBy* create(float d, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override { return create(duration_, delta_, height_, jumps_); }

protected:
    JumpBy(float d, Vec2 delta, float height, int jumps)
        : ActionInterval(d), delta_(delta), height_(height), jumps_(jumps) {}
    // Protected because JumpTo fills in delta_ at each start.
    Vec2 delta_, start_;
    float height_;
    int jumps_;
};

// Parabolic hops ending at `to`.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, Vec2 to, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override { return create(duration_, to_, height_, jumps_); }

private:
    // The offset stays zero until startWithTarget can work it out from the node's position.
    JumpTo(float d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
    Vec2 to_;
};

// Turns the shorter way round to `degrees`.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(duration_, to_); }

private:
    RotateTo(float d, float to) : ActionInterval(d), to_(to) {}
    // diff_ is the signed turn in degrees, worked out at each start.
    float to_, start_ = 0, diff_ = 0;
};

// Turns by the whole signed amount, without looking for a shorter way round.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(duration_, delta_); }

private:
    RotateBy(float d, float delta) : ActionInterval(d), delta_(delta) {}
    float delta_, start_ = 0;
};

// Treats the two axes separately. The end values are absolute scales, not factors applied to the
// current one.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s) { return create(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(duration_, endX_, endY_); }

private:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Goes from the opacity the node has at the start to to_, both in 0 to 255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(duration_, to_); }

private:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    uint8_t to_, from_ = 255;
};

// Moves red, green and blue separately, each in a straight line from the node's colour at the
// start.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(duration_, to_); }

private:
    TintTo(float d, Color3B to) : ActionInterval(d), to_(to) {}
    Color3B to_, from_;
};

// Frames shown one after another on a sprite.
class Animation : public Ref {
public:
    // The animation retains the frames until it is destroyed, so the caller needn't keep them.
    static Animation* create(std::vector<SpriteFrame*> frames, float delayPerUnit, unsigned loops = 1);
    // Frames from image files through the texture cache.
    static Animation* createWithImageFiles(const std::vector<std::string>& files, float delayPerUnit,
                                           unsigned loops = 1);
    ~Animation() override;

    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    // The length of all loops together: 5 frames at 0.1 s over 2 loops last 1 s.
    float getDuration() const { return delayPerUnit_ * frames_.size() * loops_; }
    void setRestoreOriginalFrame(bool r) { restoreOriginalFrame_ = r; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<SpriteFrame*> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    // When set, Animate remembers the sprite's frame at the start and puts it back on stop.
    bool restoreOriginalFrame_ = false;
};

// Plays an Animation on a Sprite. Progress is kept here and the Animation is only read, so several
// of these can share one. On a node that isn't a Sprite, time passes with nothing shown.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Shares the animation instead of copying it, which works because a run changes nothing in it.
    Animate* clone() const override { return create(animation_); }
    Animation* getAnimation() const { return animation_; }

private:
    explicit Animate(Animation* animation);
    Sprite* sprite() const;
    Animation* animation_;
    // Holds a retained frame only if restoring was asked for when the run started; it is let go at
    // the next start or on destruction.
    SpriteFrame* originalFrame_ = nullptr;
    // Index of the frame last set on the sprite, so the same one isn't set again on every update;
    // -1 matches no frame and makes the first update set one.
    int currentFrame_ = -1;
};

// --- instant actions --------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float) override;
    // Copies the function with what it captured by value; captured references go on pointing at
    // the same objects.
    CallFunc* clone() const override { return create(fn_); }

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Remembers no earlier state, so the node stays visible after stop. Hide works the same way round.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
    Hide* clone() const override { return create(); }
};

// The instant counterpart of MoveTo: it needs no starting position, so it has nothing to read at
// the start.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 p);
    void update(float) override;
    Place* clone() const override { return create(to_); }

private:
    explicit Place(Vec2 p) : to_(p) {}
    Vec2 to_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float) override;
    // There are no fields of its own to carry over, so a new one does.
    RemoveSelf* clone() const override { return create(); }
};

}  // namespace pe

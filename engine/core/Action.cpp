/*
 * Turns passing time into changes on a target node: moves, turns, scales, fades, tints, frame
 * swaps, calls and combinations of these. A timed action's step adds up frame time and hands
 * update a fraction from 0 to 1. The simple timed actions work out their value from what
 * startWithTarget recorded, so a start has to come before the first update. Sequence, Spawn,
 * Repeat and RepeatForever drive other actions through the same start and stop calls. They retain
 * the parts they hold and release them when destroyed, while the create functions return
 * autoreleased objects.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

namespace pe {

// --- ActionInterval ---------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Resetting the clock here lets one object run again and again, which RepeatForever relies on
    // for its rounds.
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The step that makes the action done is its last: it runs the end
    // itself (t = 1), even when the frames summed to a hair below the
    // duration, or a sequence's last part (a RemoveSelf) would never run.
    if (ActionInterval::isDone()) {
        update(1);
        return;
    }
    // With a duration of 2, an elapsed time of 0.5 gives t = 0.25. The floor on the divisor rules
    // out a division by zero.
    double t = elapsed_ / std::max<double>(duration_, FLT_EPSILON);
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

// Elapsed time is a sum of rounded frame times, so the end is accepted up to kTimeEpsilon early.
bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

namespace {

// Instant parts happen once, on their first step; timed parts follow t.
void advancePart(FiniteTimeAction* a, float t) {
    // The isDone check is what keeps an instant part from firing again on later frames while its
    // container keeps updating.
    if (auto* instant = dynamic_cast<ActionInstant*>(a)) {
        if (!instant->isDone()) instant->step(0);
    } else {
        a->update(t);
    }
}

void finishPart(FiniteTimeAction* a) { advancePart(a, 1); }

// Folds a list into nested pairs from the left: a, b, c becomes make(make(a, b), c). An empty list
// gives null.
template <class T, class Make>
T* foldPairs(const std::vector<FiniteTimeAction*>& actions, Make make) {
    PE_ASSERT(!actions.empty(), "Sequence/Spawn: no actions given; give at least one (empty, it is null and runs nothing)");
    for (FiniteTimeAction* a : actions) PE_ASSERT(a, "Sequence/Spawn: an action in the list is null; leave it out");
    if (actions.empty()) return nullptr;
    FiniteTimeAction* acc = actions[0];
    // A single action is paired with an empty delay, so that the result really is a T and the cast
    // below holds.
    if (actions.size() == 1) acc = make(acc, DelayTime::create(0));
    for (size_t i = 1; i < actions.size(); ++i) acc = make(acc, actions[i]);
    return static_cast<T*>(acc);
}

}  // namespace

// --- Sequence ---------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return foldPairs<Sequence>(actions, &Sequence::createWithTwoActions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return autoreleased(new Sequence(a, b));
}

// Both parts must be non-null, since their durations are read at once. They are retained because
// parts fresh from a create function are merely autoreleased.
Sequence::Sequence(FiniteTimeAction* a, FiniteTimeAction* b)
    : ActionInterval(a->getDuration() + b->getDuration()), actions_{a, b} {
    a->retain();
    b->retain();
}

Sequence::~Sequence() {
    actions_[0]->release();
    actions_[1]->release();
}

// The parts are cloned too, so the copy shares no running state with this sequence.
Sequence* Sequence::clone() const { return createWithTwoActions(actions_[0]->clone(), actions_[1]->clone()); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the whole that the first part takes: 1 s followed by 3 s gives 0.25. A sequence
    // without length gets 0, so its first update goes straight to the second part after ending the
    // first.
    split_ = duration_ > 0 ? actions_[0]->getDuration() / duration_ : 0;
    // -1 means that neither part has been started in this run.
    last_ = -1;
}

void Sequence::stop() {
    // The part in last_ is the one still running; update has already stopped the first when it
    // moved on to the second.
    if (last_ != -1) actions_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    int found;
    float local;
    // Maps t to the fraction of the part it falls in. With a split of 0.25, t = 0.1 is 0.4 of the
    // first part and t = 0.5 is a third of the second.
    if (t < split_) {
        found = 0;
        local = split_ != 0 ? t / split_ : 1;
    } else {
        found = 1;
        // A split of 1 means the second part has no length; it gets its end at once instead of a
        // division by zero.
        local = split_ == 1 ? 1 : (t - split_) / (1 - split_);
    }
    // The first part must reach its end before the second starts, because the second may record
    // its starting values from what the first left on the node.
    if (found == 1) {
        if (last_ == -1) {
            // The first part was jumped over within one step: give it its end.
            actions_[0]->startWithTarget(target_);
            finishPart(actions_[0]);
            actions_[0]->stop();
        } else if (last_ == 0) {
            finishPart(actions_[0]);
            actions_[0]->stop();
        }
    }
    if (found != last_) actions_[found]->startWithTarget(target_);
    // Set before the part runs, so that a stop() called from within the part reaches that part.
    last_ = found;
    advancePart(actions_[found], std::clamp(local, 0.0f, 1.0f));
}

// --- Spawn ------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return foldPairs<Spawn>(actions, &Spawn::createWithTwoActions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return autoreleased(new Spawn(a, b));
}

Spawn::Spawn(FiniteTimeAction* a, FiniteTimeAction* b)
    : ActionInterval(std::max(a->getDuration(), b->getDuration())), one_(a), two_(b) {
    // The shorter part waits out the rest of the spawn.
    float d1 = a->getDuration(), d2 = b->getDuration();
    if (d1 > d2) two_ = Sequence::createWithTwoActions(b, DelayTime::create(d1 - d2));
    else if (d1 < d2) one_ = Sequence::createWithTwoActions(a, DelayTime::create(d2 - d1));
    // Retained after the padding above, so what is held is the wrapping sequence where there is
    // one; that sequence retains the original part itself. For 2 s and 5 s, the first is followed
    // by a delay of 3 s.
    one_->retain();
    two_->retain();
}

Spawn::~Spawn() {
    one_->release();
    two_->release();
}

Spawn* Spawn::clone() const { return createWithTwoActions(one_->clone(), two_->clone()); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void Spawn::stop() {
    one_->stop();
    two_->stop();
    ActionInterval::stop();
}

// Both parts have the spawn's full length, so they take the same t. The second runs last, and its
// value stays where both set the same property.
void Spawn::update(float t) {
    advancePart(one_, t);
    advancePart(two_, t);
}

// --- Repeat -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return autoreleased(new Repeat(action, times)); }

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      totalDuration_(static_cast<double>(action->getDuration()) * times),
      inner_(action),
      times_(times),
      innerIsInstant_(dynamic_cast<ActionInstant*>(action) != nullptr) {
    inner_->retain();
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    // The moment the current round ends, in seconds since the repeat started.
    nextDt_ = inner_->getDuration();
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Counts finished rounds instead of comparing times, so the action cannot end before its last
// round has been given its end. Zero times is done at once.
bool Repeat::isDone() const { return total_ >= times_; }

void Repeat::step(float dt) {
    elapsed_ += dt;
    advanceTo(elapsed_);
}

// At t = 1 the exact total is used, so that rounding cannot leave the last round unfinished.
void Repeat::update(float t) { advanceTo(t >= 1.0f ? totalDuration_ : t * totalDuration_); }

// Repeat works in seconds rather than fractions: with billions of repeats a
// fraction of the whole would lose frame-sized steps to rounding.
void Repeat::advanceTo(double now) {
    double innerDur = inner_->getDuration();
    // One long step may finish several rounds. With rounds of 0.5 s and now = 1.2, two end here,
    // total_ is 2 and nextDt_ 1.5; the update below then gets (1.2 - 1.0) / 0.5 = 0.4. Rounds
    // without length all run within one call.
    while (total_ < times_ && now >= nextDt_ - kTimeEpsilon) {
        finishPart(inner_);
        ++total_;
        inner_->stop();
        if (total_ < times_) inner_->startWithTarget(target_);
        // Multiplied out afresh instead of added up, so rounding errors do not pile up over many
        // rounds.
        nextDt_ = innerDur * (total_ + 1);
    }
    if (total_ < times_ && !innerIsInstant_ && innerDur > 0) {
        double local = (now - innerDur * total_) / innerDur;
        inner_->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    }
}

// --- RepeatForever ----------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return autoreleased(new RepeatForever(action)); }

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) { inner_->retain(); }
RepeatForever::~RepeatForever() { inner_->release(); }
RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // An inner action without length would be done again right after each restart and the loop
    // below would never end, so it gets one round per step.
    if (inner_->getDuration() <= 0) {
        inner_->startWithTarget(target_);
        return;
    }
    // Loops because the leftover can span whole rounds: with 1 s rounds and 2.3 s elapsed, 1.3 s
    // is carried over, then 0.3 s.
    while (inner_->isDone()) {
        // Hand the time past the end over to the next round.
        double leftover = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->startWithTarget(target_);
        inner_->step(static_cast<float>(leftover));
    }
}

// --- simple interval actions ------------------------------------------------

DelayTime* DelayTime::create(float d) { return autoreleased(new DelayTime(d)); }

MoveTo* MoveTo::create(float d, Vec2 to) { return autoreleased(new MoveTo(d, to)); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (to_ - start_) * t);
}

MoveBy* MoveBy::create(float d, Vec2 delta) { return autoreleased(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Set from start_ instead of added to the current position, so frames build up no error. Two
    // such moves running on one node overwrite each other instead of adding up.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

JumpBy* JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(d, delta, height, jumps));
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    float frac = std::fmod(t * jumps_, 1.0f);
    if (t >= 1.0f) frac = 0;
    // A parabola that is 0 at both ends of a hop and height_ in its middle. With 2 jumps, t = 0.25
    // gives frac = 0.5 and the full height.
    float hop = height_ * 4 * frac * (1 - frac);
    target_->setPosition(start_ + delta_ * t + Vec2{0, hop});
}

JumpTo* JumpTo::create(float d, Vec2 to, float height, int jumps) {
    return autoreleased(new JumpTo(d, to, height, jumps));
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The distance can be worked out once the base class has recorded start_, so the order of
    // these two lines matters.
    delta_ = to_ - start_;
}

RotateTo* RotateTo::create(float d, float degrees) { return autoreleased(new RotateTo(d, degrees)); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20, and the node
    // ends at 370. A single turn is corrected, so this holds while the difference is within 540
    // degrees either way.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = to_ - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float d, float delta) { return autoreleased(new RotateBy(d, delta)); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is kept whole, unlike in RotateTo, so a delta of 720 makes two full turns.
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return autoreleased(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

FadeTo* FadeTo::create(float d, uint8_t opacity) { return autoreleased(new FadeTo(d, opacity)); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds to the nearest step instead of cutting off: from 255 to 0, halfway is 127.5 and gives
    // 128.
    if (target_) target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (to_ - from_) * t)));
}

TintTo* TintTo::create(float d, Color3B to) { return autoreleased(new TintTo(d, to)); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // The subtraction is done in int, so a falling channel works: 200 to 100 at t = 0.25 gives
    // 175.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

// --- frame animation ----------------------------------------------------------

Animation* Animation::create(std::vector<SpriteFrame*> frames, float delayPerUnit, unsigned loops) {
    auto* a = autoreleased(new Animation());
    a->frames_ = std::move(frames);
    // The animation owns a reference to each frame until its destructor; the list may hold no
    // null.
    for (SpriteFrame* f : a->frames_) f->retain();
    a->delayPerUnit_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

Animation* Animation::createWithImageFiles(const std::vector<std::string>& files, float delayPerUnit,
                                           unsigned loops) {
    std::vector<SpriteFrame*> frames;
    for (const std::string& f : files) frames.push_back(SpriteFrame::createFromImageFile(f));
    return create(std::move(frames), delayPerUnit, loops);
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

Animate* Animate::create(Animation* animation) { return autoreleased(new Animate(animation)); }

// The length is read once here, so later changes to the animation do not alter how long this
// action runs.
Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), animation_(animation) {
    animation_->retain();
}

Animate::~Animate() {
    animation_->release();
    if (originalFrame_) originalFrame_->release();
}

// Null when the target is not a Sprite; the callers check for it, and the action then runs out its
// time without showing anything.
Sprite* Animate::sprite() const { return dynamic_cast<Sprite*>(target_); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart may come without a stop(), so a frame kept from the previous run is released
    // first.
    if (originalFrame_) originalFrame_->release();
    originalFrame_ = nullptr;
    if (Sprite* s = sprite(); s && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = s->getSpriteFrame();
        if (originalFrame_) originalFrame_->retain();
    }
    // No frame has this index, so the first update sets one.
    currentFrame_ = -1;
}

void Animate::stop() {
    // The sprite is found through target_, so the original frame goes back before the base class
    // ends the run.
    if (Sprite* s = sprite(); s && originalFrame_ && animation_->getRestoreOriginalFrame())
        s->setSpriteFrame(originalFrame_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    Sprite* s = sprite();
    if (!s || frames.empty()) return;
    float loops = static_cast<float>(std::max(1u, animation_->getLoops()));
    // At t = 1 the remainder would wrap to 0 and show the first frame; the animation has to end on
    // its last.
    float inLoop = t >= 1.0f ? 1.0f : std::fmod(t * loops, 1.0f);
    // With 4 frames and 2 loops, t = 0.7 is 0.4 into the second loop, 0.4 * 4 = 1.6, so frame 1.
    int index = std::min<int>(static_cast<int>(inLoop * frames.size()), static_cast<int>(frames.size()) - 1);
    if (t >= 1.0f) index = static_cast<int>(frames.size()) - 1;
    if (index != currentFrame_) {
        s->setSpriteFrame(frames[index]);
        currentFrame_ = index;
    }
}

// --- instant actions ----------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }
// The fraction is ignored, and each call runs the function again; running once is ensured by
// advancePart's check, not here. An empty function is skipped, as calling it would throw.
void CallFunc::update(float) {
    if (fn_) fn_();
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(Vec2 p) { return autoreleased(new Place(p)); }
// In a Sequence this is finished before the next part starts, so a MoveTo after it sets out from
// the new position.
void Place::update(float) {
    if (target_) target_->setPosition(to_);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::update(float) {
    // The parent's reference may have been the last one on the node, so nothing touches the target
    // after this call.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace pe

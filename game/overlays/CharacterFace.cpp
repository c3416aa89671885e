#include "overlays/CharacterFace.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "overlays/FaceArt.h"
#include "overlays/Look.h"

namespace {

bool hostPrefersReducedMotion = false;

// Idle blinks come on a fixed rhythm of their own (never from the game's
// random numbers, which the scenes' sounds and strokes depend on).
constexpr std::array<float, 5> kBlinkGaps{3.1f, 4.4f, 2.7f, 5.2f, 3.6f};
constexpr float kBlinkLength = 0.15f;
// The pupils reach their full reach when the tool is this far away.
constexpr float kFullLookDistance = 200;
constexpr float kPupilEase = 10;  // per second
constexpr float kPi = 3.14159265f;

// A turn by `degrees` about `pivot` followed by a shift, in the parent's space.
pe::Affine turnAbout(pe::Vec2 pivot, float degrees, pe::Vec2 shift) {
    float r = degrees * kPi / 180;
    float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, pivot.x + shift.x - (c * pivot.x - s * pivot.y), pivot.y + shift.y - (s * pivot.x + c * pivot.y)};
}

}  // namespace

std::string_view expressionName(Expression e) {
    switch (e) {
        case Expression::Open: return "open";
        case Expression::Closed: return "closed";
        case Expression::ClosedSmile: return "closed_smile";
        case Expression::Squint: return "squint";
        case Expression::Smile: return "smile";
        case Expression::BigSmile: return "big_smile";
        case Expression::Wince: return "wince";
        case Expression::Surprise: return "o";
    }
    return "open";
}

void setHostPrefersReducedMotion(bool prefers) { hostPrefersReducedMotion = prefers; }

bool hostOrAppReducesMotion() { return hostPrefersReducedMotion || appSettings().reducedMotion; }

bool motionReduced() { return GameController::getInstance()->grownUps().calm(); }

CharacterFace::CharacterFace(pe::Node* clock, pe::Sprite* body, std::string_view faceName)
    : CharacterFace(clock, static_cast<pe::Node*>(body)) {
    if (!body) return;
    art_ = findFaceArt(faceName);
    if (art_) pupils_ = picture(art_->pupilsImage());
    showFace();
}

CharacterFace::CharacterFace(pe::Node* clock, pe::Node* body) : clock_(clock), body_(body), nextBlink_(kBlinkGaps[0]) {
    if (body_) body_->retain();
    char key[48];
    std::snprintf(key, sizeof key, "face %p", static_cast<void*>(this));
    clockKey_ = key;
    if (clock_) clock_->schedule([this](float dt) { advance(dt); }, clockKey_);
}

CharacterFace::~CharacterFace() {
    if (clock_) clock_->unschedule(clockKey_);
    if (body_) {
        for (pe::Node* n : shown_) body_->removeAdornment(n);
        body_->setDrawTransform({});
        body_->release();
    }
    for (pe::Node* n : carried_) {
        n->setDrawTransform({});
        n->release();
    }
    for (auto& [name, sprite] : pictures_) sprite->release();
}

void CharacterFace::carry(std::initializer_list<pe::Node*> nodes) {
    for (pe::Node* n : nodes) carry(n);
}

// Held, so that a node the scene removes (a layer that is gone) stays safe to move.
void CharacterFace::carry(pe::Node* node) {
    if (!node || node == body_) return;
    node->retain();
    carried_.push_back(node);
}

void CharacterFace::foldWithLids(pe::Node* node) {
    if (!node) return;
    carry(node);
    onLids_.push_back(node);
}

// Shut, the lids come down as far below the eye line as the lashes rose above it, a little less.
pe::Affine CharacterFace::lidFold(const pe::Node* n) const {
    constexpr float kFold = -0.45f;
    if (!art_ || lookOf(showing()).eyes == "open" || !n->getParent()) return {};
    float eyeLine = n->getParent()->convertToNodeSpace(body_->convertToWorldSpace(art_->eyes)).y;
    return {1, 0, 0, kFold, 0, (1 - kFold) * eyeLine};
}

void CharacterFace::reactNext(const Reaction& r) {
    if (!reaction_) return react(r);
    next_ = r;
}

void CharacterFace::react(const Reaction& r) {
    next_.reset();
    reaction_ = r;
    reactionLeft_ = r.seconds;
    inThen_ = false;
    if (r.motion == motion_ && motion_ != Motion::Still) {
        motionLength_ = motionTime_ + r.seconds;  // the same motion again goes on, unbroken
    } else if (r.motion != Motion::Still) {
        motion_ = r.motion;
        motionTime_ = 0;
        motionLength_ = r.seconds;
    }
    glanceTime_ = 0;
    showFace();
}

bool CharacterFace::blinking() const { return time_ < blinkUntil_; }

Expression CharacterFace::showing() const {
    if (reaction_) return inThen_ ? *reaction_->then : reaction_->face;
    if (blinking() && lookOf(rest_).eyes == "open") return Expression::Closed;
    return rest_;
}

std::string_view CharacterFace::showingName() const {
    if (!reaction_ && showing() != rest_) return "blink";
    return expressionName(showing());
}

Motion CharacterFace::moving() const {
    if (motion_ == Motion::Still || motionReduced() || (still_ && still_())) return Motion::Still;
    return motion_;
}

void CharacterFace::advance(float dt) {
    time_ += dt;
    glanceTime_ += dt;
    if (reaction_) {
        reactionLeft_ -= dt;
        if (reactionLeft_ <= 0) {
            if (!inThen_ && reaction_->then) {
                inThen_ = true;
                reactionLeft_ += reaction_->thenSeconds;
            }
            if (reactionLeft_ <= 0) reaction_.reset();
            if (!reaction_ && next_) react(*next_);
        }
    }
    if (time_ >= nextBlink_) {
        blinkUntil_ = time_ + kBlinkLength;
        blinkIndex_ = (blinkIndex_ + 1) % kBlinkGaps.size();
        nextBlink_ = time_ + kBlinkGaps[blinkIndex_];
    }
    if (motion_ != Motion::Still) {
        motionTime_ += dt;
        if (motionTime_ >= motionLength_) motion_ = Motion::Still;
    }
    showFace(dt);
    moveBody();
}

CharacterFace::Look CharacterFace::lookOf(Expression e) {
    switch (e) {
        case Expression::Open: return {"open", "smile"};
        case Expression::Closed: return {"closed", "smile"};
        case Expression::ClosedSmile: return {"closed", "grin"};
        case Expression::Squint: return {"squint", "scrunch"};
        case Expression::Smile: return {"open", "grin"};
        case Expression::BigSmile: return {"happy", "laugh"};
        case Expression::Wince: return {"squint", "grimace"};
        case Expression::Surprise: return {"open", "o"};
    }
    return {"open", "smile"};
}

pe::Sprite* CharacterFace::picture(const std::string& image) {
    auto it = pictures_.find(image);
    if (it != pictures_.end()) return it->second;
    pe::Sprite* s = pe::Sprite::create(image);  // a missing picture logs once and draws nothing
    s->retain();
    pictures_.emplace(image, s);
    return s;
}

// The expression's eyes and mouth, and the glasses and hearing aids of the
// child's look (a change in the picker shows at the next frame).
CharacterFace::Look CharacterFace::lookNow() const {
    Look look = lookOf(showing());
    const ::Look& chosen = Looks::instance().of(art_->child);
    look.glasses = chosen.glasses;
    look.aids = chosen.hearingAids;
    return look;
}

pe::Sprite* CharacterFace::placed(const std::string& image, pe::Vec2 at) {
    pe::Sprite* s = picture(image);
    s->setPosition(at);
    return s;
}

void CharacterFace::showFace(float dt) {
    if (!art_) return;
    Look look = lookNow();
    if (look != shownLook_) {
        shownLook_ = look;
        for (pe::Node* n : shown_) body_->removeAdornment(n);
        shown_.clear();
        shown_.push_back(placed(art_->eyesImage(look.eyes), art_->eyes));
        if (look.eyes == "open") shown_.push_back(pupils_);
        // The resting smile is the body's own; a face whose lips make-up paints keeps them.
        if (look.mouth != "smile" && art_->mouths) {
            shown_.push_back(placed(art_->mouthImage(look.mouth), art_->mouth));
        }
        // Over the eyes, so that they blink behind the lenses.
        if (look.aids) shown_.push_back(placed(art_->aidsImage(), art_->aids));
        if (look.glasses) shown_.push_back(placed(art_->glassesImage(), art_->glasses));
        for (pe::Node* n : shown_) body_->addAdornment(n);
    }
    if (look.eyes != "open") return;
    std::optional<pe::Vec2> target = watch_ ? watch_() : std::nullopt;
    pe::Vec2 want{0, 0};
    if (reaction_ && reaction_->glance && !inThen_) {
        // To one side and the other, once over the reaction's time.
        want = {art_->pupilReach * std::sin(2 * kPi * glanceTime_ / reaction_->seconds), 0};
    } else if (target) {
        pe::Vec2 eyesAt = body_->convertToWorldSpace(art_->eyes);
        float dx = target->x - eyesAt.x, dy = target->y - eyesAt.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > 0.5f) {
            float reach = art_->pupilReach * std::fmin(1.0f, distance / kFullLookDistance);
            want = {dx / distance * reach, dy / distance * reach};
        }
    }
    float ease = std::fmin(1.0f, kPupilEase * dt);
    lookAside_ = {lookAside_.x + (want.x - lookAside_.x) * ease, lookAside_.y + (want.y - lookAside_.y) * ease};
    pupils_->setPosition(art_->eyes + lookAside_);
}

void CharacterFace::moveBody() {
    if (!body_ || !movesBody_) return;
    pe::Affine t;
    Motion m = moving();
    float u = motionLength_ > 0 ? motionTime_ / motionLength_ : 1;  // 0..1 through the motion
    pe::Vec2 foot = body_->getPosition() - pe::Vec2{0, body_->getContentSize().height * 0.35f};
    switch (m) {
        case Motion::Still: break;
        case Motion::Giggle: t = turnAbout(foot, 2.2f * std::sin(2 * kPi * 5 * motionTime_) * (1 - u), {}); break;
        case Motion::Hop: {
            constexpr float kHop = 0.5f;  // seconds of the hop itself
            float h = motionTime_ < kHop ? 18 * std::sin(kPi * motionTime_ / kHop) : 0;
            t = turnAbout(foot, 0, {0, h});
            break;
        }
        case Motion::Pose: t = turnAbout(foot, 3.5f * std::sin(kPi * u), {}); break;
        case Motion::Wriggle: t = turnAbout(foot, 0, {1.5f * std::sin(2 * kPi * 8 * motionTime_) * (1 - u), 0}); break;
        case Motion::Curl: {
            // Drawn a little shorter from the foot up, and back.
            float k = 1 - 0.035f * std::sin(kPi * u);
            t = {1, 0, 0, k, 0, foot.y * (1 - k)};
            break;
        }
        case Motion::Boing: {
            // Taller and shorter from the bottom of the picture, a spring dying away.
            float base = body_->getBoundingBox().getMinY();
            float k = 1 + 0.12f * std::sin(2 * kPi * 4 * motionTime_) * (1 - u);
            t = {1, 0, 0, k, 0, base * (1 - k)};
            break;
        }
    }
    body_->setDrawTransform(t);
    for (pe::Node* n : carried_) n->setDrawTransform(t);
    for (pe::Node* n : onLids_) n->setDrawTransform(t * lidFold(n));
}

#include "overlays/HintHand.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "engine/host/Trace.h"
#include "overlays/CharacterFace.h"

namespace hint {
namespace {

constexpr const char* kHandImage = "Stone_move_hand.png";
// Over the scene's own nodes and the wardrobe's column, under the gate and the flash.
constexpr float kHandGlobalZ = 5000;
constexpr float kGlideSeconds = 0.8f;
constexpr float kRubReach = 35;       // points to each side of where the rub works
constexpr float kRubPeriod = 0.6f;    // seconds of one stroke there and back
constexpr float kTapDepth = 12;       // points a tap presses down
constexpr float kTapPeriod = 0.45f;
constexpr float kPi = 3.14159265f;
// The fingertip of the picture lies at its upper left: the hand stands a
// little right of and below the point it shows.
constexpr pe::Vec2 kFingertip{30, -40};

}  // namespace

HintHand::HintHand(pe::Node* scene, std::function<std::optional<Gesture>()> find)
    : scene_(scene), find_(std::move(find)) {
    hand_ = pe::Sprite::create(kHandImage);
    hand_->retain();
    hand_->setGlobalZOrder(kHandGlobalZ);
    char key[48];
    std::snprintf(key, sizeof key, "hint hand %p", static_cast<void*>(this));
    clockKey_ = key;
    scene_->schedule([this](float dt) { advance(dt); }, clockKey_);
    auto* touches = pe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](pe::Touch*, pe::Event*) {
        touched();
        return false;  // seen, never claimed: the scene's own handlers get the touch
    };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene_);
    listener_ = touches;
    listener_->retain();  // the dispatcher lets go of it when the scene leaves
}

HintHand::~HintHand() {
    scene_->unschedule(clockKey_);
    if (showing_) scene_->removeAdornment(hand_);
    if (pe::Director* d = pe::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
    hand_->release();
}

pe::Vec2 HintHand::handAt() const { return hand_->getPosition() - kFingertip; }

void HintHand::advance(float dt) {
    if (showing_) {
        t_ += dt;
        if (t_ >= kGestureSeconds) {
            hide();
            ++shown_;
            idle_ = 0;
        } else {
            place(t_);
        }
        return;
    }
    idle_ += dt;
    const float wait = shown_ == 0 ? kFirstWait : kSecondWait;
    if (shown_ >= 2 || idle_ < wait) return;
    if (std::optional<Gesture> g = find_()) show(*g);
}

void HintHand::touched() {
    if (showing_) hide();
    idle_ = 0;
    shown_ = 0;
}

void HintHand::show(const Gesture& g) {
    gesture_ = g;
    showing_ = true;
    t_ = 0;
    place(0);
    scene_->addAdornment(hand_);
    pe::trace::emit("hint", {{"op", "show"}, {"x", g.to.x}, {"y", g.to.y}});
}

void HintHand::hide() {
    showing_ = false;
    scene_->removeAdornment(hand_);
    pe::trace::emit("hint", {{"op", "hide"}});
}

// The fingertip glides from the tool to where it works, then rubs or taps
// there; with reduced motion it stands still there.
void HintHand::place(float t) {
    pe::Vec2 at = gesture_.to;
    if (!motionReduced()) {
        if (t < kGlideSeconds) {
            const float k = t / kGlideSeconds;
            const float eased = k * k * (3 - 2 * k);
            at = gesture_.from + (gesture_.to - gesture_.from) * eased;
        } else {
            const float s = t - kGlideSeconds;
            if (gesture_.rub) at.x += kRubReach * std::sin(2 * kPi * s / kRubPeriod);
            else at.y -= kTapDepth * std::fabs(std::sin(kPi * s / kTapPeriod));
        }
    }
    hand_->setPosition(at + kFingertip);
}

}  // namespace hint

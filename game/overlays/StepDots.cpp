#include "overlays/StepDots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/host/Trace.h"
#include "overlays/CharacterFace.h"
#include "overlays/Sounds.h"

namespace steps {
namespace {

// A white disc, tinted: a dot to come is a pale hollow in the tray, a step
// done a warm gold, a little larger.
constexpr const char* kDotImage = "whiteBrush.png";
constexpr float kDotScale = 0.4f;   // 64-point picture, about 26 points
constexpr float kDoneScale = 0.5f;  // about 32 points
constexpr pe::Color3B kToCome = {232, 168, 196};
constexpr pe::Color3B kDone = {255, 188, 48};
constexpr float kPopGrowth = 0.6f;  // how much larger a dot is at the top of its pop
// Over the scene's nodes and under the hint hand, the gate and the flash.
constexpr float kDotsGlobalZ = 4000;
constexpr float kPi = 3.14159265f;

void traceProgress(int done, int of) { pe::trace::emit("steps", {{"done", done}, {"of", of}}); }

}  // namespace

std::vector<pe::Vec2> dotPlaces(int count, float centreX) {
    std::vector<pe::Vec2> places;
    const float first = centreX - kPitch * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) places.push_back({first + kPitch * static_cast<float>(i), kRowY});
    return places;
}

StepDots::StepDots(pe::Node* clock, pe::Node* host, float centreX, std::function<Progress()> progress)
    : clock_(clock), host_(host), progress_(std::move(progress)) {
    const Progress now = progress_();
    for (pe::Vec2 p : dotPlaces(now.of, centreX)) {
        pe::Sprite* dot = pe::Sprite::create(kDotImage);
        dot->retain();
        dot->setPosition(p);
        dot->setScale(kDotScale);
        dot->setColor(kToCome);
        dot->setGlobalZOrder(kDotsGlobalZ);
        host_->addAdornment(dot);
        dots_.push_back(dot);
    }
    char key[48];
    std::snprintf(key, sizeof key, "step dots %p", static_cast<void*>(this));
    clockKey_ = key;
    clock_->schedule([this](float dt) { advance(dt); }, clockKey_);
    traceProgress(now.done, now.of);
    // A scene that starts part-way shows what is done without a pop.
    for (int i = 0; i < std::min(now.done, static_cast<int>(dots_.size())); ++i) {
        dots_[i]->setColor(kDone);
        dots_[i]->setScale(kDoneScale);
    }
    filled_ = std::clamp(now.done, 0, static_cast<int>(dots_.size()));
}

StepDots::~StepDots() {
    clock_->unschedule(clockKey_);
    for (pe::Sprite* dot : dots_) {
        host_->removeAdornment(dot);
        dot->release();
    }
}

void StepDots::advance(float dt) {
    const int done = std::clamp(progress_().done, 0, static_cast<int>(dots_.size()));
    if (done > filled_) fillTo(done);
    if (popping_ >= 0) pop(dt);
}

// Every step done since the last frame fills at once; one pop and one
// sound for them, on the last.
void StepDots::fillTo(int done) {
    if (popping_ >= 0) dots_[popping_]->setScale(kDoneScale);
    for (int i = filled_; i < done; ++i) {
        dots_[i]->setColor(kDone);
        dots_[i]->setScale(kDoneScale);
    }
    filled_ = done;
    traceProgress(done, static_cast<int>(dots_.size()));
    GameController::getInstance()->playFeel(sounds::kDotPop);
    popping_ = motionReduced() ? -1 : done - 1;
    popT_ = 0;
}

// A quick swell and settle: kDoneScale, up by kPopGrowth, back.
void StepDots::pop(float dt) {
    popT_ += dt;
    pe::Sprite* dot = dots_[popping_];
    if (popT_ >= kPopSeconds) {
        dot->setScale(kDoneScale);
        popping_ = -1;
        return;
    }
    dot->setScale(kDoneScale * (1 + kPopGrowth * std::sin(kPi * popT_ / kPopSeconds)));
}

}  // namespace steps

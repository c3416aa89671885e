#include "overlays/ParentalGate.h"

#include <algorithm>
#include <random>
#include <vector>

#include "app/AppSettings.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "engine/host/Trace.h"
#include "engine/render/Label.h"

namespace {

using pe::Vec2;

constexpr int kLeast = 3, kMost = 9;
constexpr const char* kNumberWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// Above everything a scene draws (its bursts stand at 10000).
constexpr int kGateZ = 100000;
constexpr pe::Color4B kDim{40, 20, 60, 0};
constexpr uint8_t kDimOpacity = 150;

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr const char* kPanelImage = "gate_panel.png";
constexpr const char* kAnswerImage = "gate_answer_btn.png";
constexpr const char* kCloseImage = "gate_close_btn.png";
constexpr pe::Color4B kQuestionColour{120, 50, 110, 255};
constexpr float kQuestionSize = 44;
constexpr pe::Size kQuestionBox{520, 170};
constexpr float kAnswerSize = 54;

// Offsets from the panel's centre, points.
constexpr Vec2 kQuestionAt{0, 95};
constexpr float kAnswerY = -95;
constexpr float kAnswerSpacing = 135;
constexpr Vec2 kCloseAt{270, 215};

constexpr float kPopSeconds = 0.16f, kSettleSeconds = 0.08f, kCloseSeconds = 0.15f;
constexpr float kPressedScale = 0.92f;

// The gate's own numbers: seeded once from the system, never from the
// game's generator.
std::mt19937& gateRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

int drawBetween(int least, int most) { return std::uniform_int_distribution<int>(least, most)(gateRandom()); }

// Three wrong answers near the right one, so that a guess is no help.
std::vector<int> wrongAnswers(int a, int b) {
    const int right = a * b;
    std::vector<int> near = {(a + 1) * b, (a - 1) * b, a * (b + 1), a * (b - 1), right + 1, right - 1, right + 10};
    std::erase_if(near, [right](int v) { return v == right || v <= 0; });
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    std::shuffle(near.begin(), near.end(), gateRandom());
    near.resize(3);
    return near;
}

ParentalGate*& openGate() {
    static ParentalGate* gate = nullptr;
    return gate;
}

}  // namespace

void ParentalGate::guard(const char* action, std::function<void()> onPass) {
    if (!appSettings().parentalGate) {
        onPass();
        return;
    }
    if (openGate()) return;
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto* gate = pe::autoreleased(new ParentalGate(action, std::move(onPass)));
    scene->addChild(gate, kGateZ);
    pe::trace::emit("gate", {{"op", "show"}, {"action", action}});
}

ParentalGate* ParentalGate::shown() { return openGate(); }

ParentalGate::ParentalGate(std::string action, std::function<void()> onPass)
    : action_(std::move(action)), onPass_(std::move(onPass)) {
    win_ = pe::Director::getInstance()->getShownSize();
    openGate() = this;
    drawSum();
    addDimmer();
    addPanel();
    listenForTouches();
}

ParentalGate::~ParentalGate() {
    if (openGate() == this) openGate() = nullptr;
}

void ParentalGate::drawSum() {
    a_ = drawBetween(kLeast, kMost);
    b_ = drawBetween(kLeast, kMost);
    std::vector<int> all = wrongAnswers(a_, b_);
    all.push_back(a_ * b_);
    std::shuffle(all.begin(), all.end(), gateRandom());
    std::copy(all.begin(), all.end(), answers_.begin());
}

std::string ParentalGate::question() const {
    return std::string("Grown-ups only: what is ") + kNumberWords[a_] + " times " + kNumberWords[b_] + "?";
}

void ParentalGate::addDimmer() {
    dimmer_ = pe::LayerColor::create(kDim, win_.width, win_.height);
    dimmer_->setOpacity(0);
    dimmer_->runAction(pe::FadeTo::create(kPopSeconds, kDimOpacity));
    addChild(dimmer_);
}

void ParentalGate::addPanel() {
    panel_ = pe::Node::create();
    panel_->setPosition(win_.width / 2, win_.height / 2);
    addChild(panel_);
    panel_->addChild(pe::Sprite::create(kPanelImage));

    auto* text = pe::Label::createWithTTF(question(), kFont, kQuestionSize, kQuestionBox,
                                          pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    text->setTextColor(kQuestionColour);
    text->setPosition(kQuestionAt);
    panel_->addChild(text);

    for (int i = 0; i < 4; ++i) {
        pe::Sprite* button = pe::Sprite::create(kAnswerImage);
        button->setPosition((i - 1.5f) * kAnswerSpacing, kAnswerY);
        pe::Size s = button->getContentSize();
        auto* number = pe::Label::createWithTTF(std::to_string(answers_[i]), kFont, kAnswerSize, s,
                                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
        number->setPosition(s.width / 2, s.height / 2);
        button->addChild(number);
        panel_->addChild(button);
        buttons_[i] = button;
    }
    buttons_[kClose] = pe::Sprite::create(kCloseImage);
    buttons_[kClose]->setPosition(kCloseAt);
    panel_->addChild(buttons_[kClose]);

    panel_->setScale(0.3f);
    panel_->runAction(pe::Sequence::create({pe::ScaleTo::create(kPopSeconds, 1.06f),
                                            pe::ScaleTo::create(kSettleSeconds, 1.0f)}));
}

void ParentalGate::listenForTouches() {
    auto* listener = pe::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](pe::Touch* t, pe::Event*) { return onTouchBegan(t); };
    listener->onTouchEnded = [this](pe::Touch* t, pe::Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](pe::Touch*, pe::Event*) { pressed_ = -1; };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

int ParentalGate::buttonAt(Vec2 p) const {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        if (buttons_[i]->getWorldBoundingBox().containsPoint(p)) return i;
    return -1;
}

// Every touch is taken, on the panel or beside it, so nothing under the
// gate reacts; a button acts when the finger that pressed it lifts on it.
// Once answered, the screen under the closing panel is live again.
bool ParentalGate::onTouchBegan(pe::Touch* touch) {
    if (closing_) return false;
    pressed_ = buttonAt(touch->getLocation());
    if (pressed_ >= 0) buttons_[pressed_]->setScale(kPressedScale);
    return true;
}

void ParentalGate::onTouchEnded(pe::Touch* touch) {
    if (closing_ || pressed_ < 0) return;
    int button = pressed_;
    pressed_ = -1;
    buttons_[button]->setScale(1);
    if (buttonAt(touch->getLocation()) == button) answer(button);
}

void ParentalGate::answer(int button) {
    if (button == kClose) {
        close("close");
        return;
    }
    if (answers_[button] != a_ * b_) {
        close("fail");
        return;
    }
    close("pass");
    // The action may leave the scene; the gate has done its part by now.
    std::function<void()> pass = std::move(onPass_);
    pass();
}

void ParentalGate::close(const char* op) {
    closing_ = true;
    pe::trace::emit("gate", {{"op", op}});
    dimmer_->runAction(pe::FadeTo::create(kCloseSeconds, 0));
    panel_->stopAllActions();
    panel_->runAction(pe::ScaleTo::create(kCloseSeconds, 0.2f));
    runAction(pe::Sequence::create({pe::DelayTime::create(kCloseSeconds), pe::RemoveSelf::create()}));
    if (openGate() == this) openGate() = nullptr;
}

void ParentalGate::reportState(pe::trace::Object& state) const {
    if (closing_) return;
    state["gate"] = {{"a", a_}, {"b", b_}};
}

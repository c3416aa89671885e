/*
 * Puts a multiplication between a press and the action it asks for: guard keeps the action, and it
 * runs once the right two digits are typed. Touches go through buttonAt and press to type, which
 * either ends the gate and runs the action or calls refuseWrongAnswer. Each way out passes through
 * traceEnd, which takes effect only once. The count of wrong answers and the time the gate stays
 * shut live in GameController, so they outlast a single gate, and guard looks at that time before
 * it builds another.
 */
#include "overlays/ParentalGate.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "engine/host/Language.h"
#include "engine/host/Trace.h"
#include "engine/render/Label.h"
#include "overlays/GateWords.h"

namespace {

using pe::Vec2;

constexpr int kLeast = 3, kMost = 9;
// Seven values for each factor, so 49 pairs, and 48 once 3 × 3 is left out.
constexpr int kSpan = kMost - kLeast + 1;
// Every pair a × b but 3 × 3, the one product with a single digit.
constexpr int kPairs = kSpan * kSpan - 1;
// Products run from 3 × 4 = 12 to 9 × 9 = 81, so type can judge the answer at the second digit.
// Other limits for the factors must keep this true.
constexpr int kAnswerDigits = 2;

// Above everything a scene draws (its bursts stand at 10000).
constexpr int kGateZ = 100000;
constexpr pe::Color4B kDim{40, 20, 60, 0};
constexpr uint8_t kDimOpacity = 150;

constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr const char* kPanelImage = "gate_panel.png";
constexpr const char* kKeyImage = "gate_answer_btn.png";
constexpr const char* kCloseImage = "gate_close_btn.png";
constexpr const char* kWrongImage = "gate_not_now.png";
// The list picturesReadable checks before a gate is built; a picture added to the gate belongs
// here too.
constexpr const char* kPictures[] = {kPanelImage, kKeyImage, kCloseImage, kWrongImage};
constexpr const char* kWrongSound = "no.mp3";

constexpr pe::Color4B kTextColour{120, 50, 110, 255};
constexpr float kQuestionSize = 40;
constexpr pe::Size kQuestionBox{470, 110};
constexpr float kTypedSize = 60;
constexpr pe::Size kTypedBox{200, 80};
constexpr float kDigitSize = 54;

// Offsets from the panel's centre, points.
constexpr Vec2 kQuestionAt{0, 160};
constexpr Vec2 kTypedAt{0, 70};
constexpr Vec2 kKeypadAt{0, -95};
constexpr Vec2 kWrongAt{0, -75};
constexpr Vec2 kCloseAt{270, 215};
// Two rows of five keys, 1 to 5 over 6 to 9 and 0.
constexpr int kKeysPerRow = 5;
constexpr float kKeySpacing = 112, kRowSpacing = 110;
constexpr float kKeyScale = 0.8f;

constexpr float kPopSeconds = 0.16f, kSettleSeconds = 0.08f, kCloseSeconds = 0.15f;
// Used twice: for the refusal inside the panel and for the picture sayNotNow pops up.
constexpr float kWrongShownSeconds = 1.2f;
constexpr float kPressedScale = 0.92f;

// Points at the gate still awaiting an answer, without owning it. It is cleared as soon as the
// gate ends, before its closing animation has run.
ParentalGate*& openGate() {
    static ParentalGate* gate = nullptr;
    return gate;
}

double gameTime() { return pe::Director::getInstance()->getTotalTime(); }

// Gives the offset from the keypad's centre. Digit 1 has place 0 and stands at (-224, 55); 7 has
// place 6, row 1, column 1, at (-112, -55); 0 has place 9 and comes last, at (224, -55).
Vec2 keyPosition(int digit) {
    constexpr int kKeys = 10;
    int place = (digit + kKeys - 1) % kKeys;  // 1 first, 0 last
    int row = place / kKeysPerRow, column = place % kKeysPerRow;
    return {(column - (kKeysPerRow - 1) / 2.0f) * kKeySpacing, (0.5f - row) * kRowSpacing};
}

pe::Label* label(const std::string& text, float size, pe::Size box) {
    return pe::Label::createWithTTF(text, kFont, size, box, pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
}

pe::Label* panelText(const std::string& text, float size, pe::Size box) {
    pe::Label* l = label(text, size, box);
    l->setTextColor(kTextColour);
    return l;
}

}  // namespace

// Runs `onPass` at once, inside this call, when the setting is off. Otherwise it runs later from
// type, or not at all: a gate already open, no running scene, a rest or unreadable pictures each
// drop the request.
void ParentalGate::guard(const char* action, std::function<void()> onPass) {
    if (!appSettings().parentalGate) {
        onPass();
        return;
    }
    if (openGate()) return;
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Both times are on the Director's clock, the same one refuseWrongAnswer uses to set the end
    // of the rest.
    const double restLeft = GameController::getInstance()->gateShutUntil() - gameTime();
    if (restLeft > 0) {
        sayNotNow(scene, action, restLeft);
        return;
    }
    if (!picturesReadable()) {
        pe::log("gate: its pictures cannot be read; \"%s\" stays shut", action);
        return;
    }
    auto* gate = pe::autoreleased(new ParentalGate(action, std::move(onPass)));
    gate->setGlobalZOrder(pe::Director::kOverTheRoomGlobalZ);
    scene->addChild(gate, kGateZ);
    pe::trace::emit("gate", {{"op", "show"}, {"action", action}});
}

// Without its pictures the keys would have no size and the panel could not
// be answered or closed by touch.
bool ParentalGate::picturesReadable() {
    // The refusal picture is checked as well, though it shows only after a wrong answer, because
    // by then it is too late to keep the gate from opening.
    for (const char* picture : kPictures)
        if (!pe::TextureCache::instance().addImage(picture)) return false;
    return true;
}

ParentalGate* ParentalGate::shown() { return openGate(); }

// The rest grows with the wrong answers in a row: kRestSeconds after the first, then 10, 60 and
// 600 seconds. The clamp gives the first entry for 0 and keeps the fifth and later at 600.
float ParentalGate::restSeconds(int wrongInARow) {
    constexpr float kRests[] = {kRestSeconds, 10, 60, 600};
    constexpr int kLast = static_cast<int>(std::size(kRests)) - 1;
    return kRests[std::clamp(wrongInARow - 1, 0, kLast)];
}

// The picture pops up over the screen a moment and goes; it takes no touch.
// A new press while it shows starts it afresh.
void ParentalGate::sayNotNow(pe::Scene* scene, const char* action, double restLeft) {
    constexpr const char* kName = "gate resting";
    if (pe::Node* shown = scene->getChildByName(kName)) shown->removeFromParent();
    // If the picture cannot be read, the sound and the trace below still go out.
    if (pe::TextureCache::instance().addImage(kWrongImage)) {
        pe::Size win = pe::Director::getInstance()->getShownSize();
        pe::Sprite* picture = pe::Sprite::create(kWrongImage);
        picture->setPosition(win.width / 2, win.height / 2);
        picture->setScale(0.3f);
        // About 1.6 seconds in all: 0.16 to grow, 0.08 to settle, 1.2 on show and 0.15 to shrink.
        picture->runAction(pe::Sequence::create(
            {pe::ScaleTo::create(kPopSeconds, 1.06f), pe::ScaleTo::create(kSettleSeconds, 1.0f),
             pe::DelayTime::create(kWrongShownSeconds), pe::ScaleTo::create(kCloseSeconds, 0.2f),
             pe::RemoveSelf::create()}));
        picture->setName(kName);
        scene->addChild(picture, kGateZ);
    }
    GameController::getInstance()->playSFX(kWrongSound);
    pe::trace::emit("rest", {{"action", action}, {"left", restLeft}});
}

ParentalGate::ParentalGate(std::string action, std::function<void()> onPass)
    : action_(std::move(action)), onPass_(std::move(onPass)) {
    win_ = pe::Director::getInstance()->getShownSize();
    openGate() = this;
    // Must come before addPanel, which writes a_ and b_ into the question.
    drawSum();
    addDimmer();
    addPanel();
    listenForTouchesAndKeys();
}

ParentalGate::~ParentalGate() {
    if (openGate() == this) openGate() = nullptr;
}

void ParentalGate::drawSum() {
    // A pair from 1 to 48 is split by 7 into two factors: 1 gives 3 × 4, 10 gives 4 × 6 and 48
    // gives 9 × 9.
    int pair = GameController::getRandom(0, kPairs - 1) + 1;  // 0 would be 3 × 3
    a_ = kLeast + pair / kSpan;
    b_ = kLeast + pair % kSpan;
}

// Built from the factors on each call, while the label on the panel keeps the text it was given
// when the panel was made.
std::string ParentalGate::question() const { return gateQuestion(pe::systemLanguage(), a_, b_); }

// The dimmer covers the whole window, the room beside a turned window's
// scene included, and draws over everything.
void ParentalGate::addDimmer() {
    const pe::Rect window = pe::Director::getInstance()->getWindowRect();
    dimmer_ = pe::LayerColor::create(kDim, window.size.width, window.size.height);
    // The window's origin need not be the scene's, so the dimmer starts there, while the panel is
    // centred on the shown size.
    dimmer_->setPosition(window.origin);
    dimmer_->setOpacity(0);
    dimmer_->runAction(pe::FadeTo::create(kPopSeconds, kDimOpacity));
    addChild(dimmer_);
}

void ParentalGate::addPanel() {
    // A node of its own, so that one scale action pops or shrinks the picture, texts and keys
    // together, and the offsets above count from its centre.
    panel_ = pe::Node::create();
    panel_->setPosition(win_.width / 2, win_.height / 2);
    addChild(panel_);
    panel_->addChild(pe::Sprite::create(kPanelImage));

    pe::Label* text = panelText(question(), kQuestionSize, kQuestionBox);
    text->setPosition(kQuestionAt);
    panel_->addChild(text);
    typedText_ = panelText("", kTypedSize, kTypedBox);
    typedText_->setPosition(kTypedAt);
    panel_->addChild(typedText_);
    // Needs typedText_ in place; with nothing typed yet it shows two blanks.
    showTyped();

    addKeys();
    buttons_[kClose] = pe::Sprite::create(kCloseImage);
    buttons_[kClose]->setPosition(kCloseAt);
    panel_->addChild(buttons_[kClose]);

    panel_->setScale(0.3f);
    panel_->runAction(pe::Sequence::create({pe::ScaleTo::create(kPopSeconds, 1.06f),
                                            pe::ScaleTo::create(kSettleSeconds, 1.0f)}));
}

// The keys hang on one node so that refuseWrongAnswer can take them away in one step. A key's
// index in buttons_ is its digit, which lets press hand the index straight to type.
void ParentalGate::addKeys() {
    keypad_ = pe::Node::create();
    keypad_->setPosition(kKeypadAt);
    panel_->addChild(keypad_);
    for (int digit = 0; digit < kDigits; ++digit) {
        pe::Sprite* key = pe::Sprite::create(kKeyImage);
        key->setPosition(keyPosition(digit));
        key->setScale(kKeyScale);
        pe::Size s = key->getContentSize();
        pe::Label* number = label(std::to_string(digit), kDigitSize, s);
        // The number is a child of the key, so it is placed from the key's corner in unscaled
        // size, and it shrinks with the key when pressed.
        number->setPosition(s.width / 2, s.height / 2);
        key->addChild(number);
        keypad_->addChild(key);
        buttons_[digit] = key;
    }
}

void ParentalGate::listenForTouchesAndKeys() {
    auto* dispatcher = pe::Director::getInstance()->getEventDispatcher();
    auto* touches = pe::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pe::Touch* t, pe::Event*) { return onTouchBegan(t); };
    touches->onTouchEnded = [this](pe::Touch* t, pe::Event*) { onTouchEnded(t); };
    touches->onTouchCancelled = [this](pe::Touch*, pe::Event*) {
        // The button may be gone: a wrong answer sets the digits' entries to null.
        if (pressed_ >= 0 && buttons_[pressed_]) buttons_[pressed_]->setScale(restingScale(pressed_));
        pressed_ = -1;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = pe::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pe::KeyCode key, pe::Event* e) { onKeyReleased(key, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

float ParentalGate::restingScale(int button) { return button == kClose ? 1 : kKeyScale; }

// Gives the digit, kClose, or -1 beside them. Without the keypad the digits' entries are null, so
// they are tested only while it stands.
int ParentalGate::buttonAt(Vec2 p) const {
    if (keypad_)
        for (int digit = 0; digit < kDigits; ++digit)
            if (buttons_[digit]->getWorldBoundingBox().containsPoint(p)) return digit;
    if (buttons_[kClose]->getWorldBoundingBox().containsPoint(p)) return kClose;
    return -1;
}

// Every touch is taken, on the panel or beside it, so nothing under the
// gate reacts; a button acts when the finger that pressed it lifts on it.
// While the gate says no it still takes every touch; once it goes, the
// screen under the closing panel is live again.
bool ParentalGate::onTouchBegan(pe::Touch* touch) {
    if (ended_) return takesTouches_;
    pressed_ = buttonAt(touch->getLocation());
    if (pressed_ >= 0) buttons_[pressed_]->setScale(restingScale(pressed_) * kPressedScale);
    return true;
}

void ParentalGate::onTouchEnded(pe::Touch* touch) {
    if (pressed_ < 0 || !buttons_[pressed_]) return;
    int button = pressed_;
    pressed_ = -1;
    // Full size again before the hit test, so a finger near the edge still counts. The key may
    // have ended the gate since the press began, hence the check of ended_ below.
    buttons_[button]->setScale(restingScale(button));
    if (!ended_ && buttonAt(touch->getLocation()) == button) press(button);
}

void ParentalGate::onKeyReleased(pe::KeyCode key, pe::Event* event) {
    // Once the gate lets go, keys belong to the screen below again, even while the panel is still
    // shrinking.
    if (!takesTouches_) return;
    event->stopPropagation();  // nothing under the panel hears a key
    // During the pause after a wrong answer this does nothing more, since the gate has already
    // ended.
    if (key == pe::KeyCode::BACK || key == pe::KeyCode::ESCAPE) end("close");
}

void ParentalGate::press(int button) {
    if (button == kClose) end("close");
    else type(button);
}

// Takes one digit and judges at the second; there is no way to take a digit back. For 6 × 7, a 4
// and then a 2 make 42 and pass, while 07 reads as 7 and is refused.
void ParentalGate::type(int digit) {
    typed_ += static_cast<char>('0' + digit);
    showTyped();
    if (typed_.size() < kAnswerDigits) return;
    if (std::stoi(typed_) != a_ * b_) {
        refuseWrongAnswer();
        return;
    }
    // Only a right answer clears the count. Closing the gate neither clears it nor adds to it.
    GameController::getInstance()->forgetGateWrongAnswers();
    end("pass");
    // The action may leave the scene; the gate has done its part by now.
    std::function<void()> pass = std::move(onPass_);
    // Called from a local, because the action may destroy the gate and onPass_ with it. The gate
    // has already ended, so the action may itself call guard, and nothing after this line touches
    // a member.
    pass();
}

// "4 _" while the second digit is awaited.
void ParentalGate::showTyped() {
    std::string shown;
    // The space is there only while a digit is missing: nothing typed gives "_ _", and both digits
    // give "42" with no gap.
    for (size_t i = 0; i < kAnswerDigits; ++i) {
        if (i > 0 && typed_.size() < kAnswerDigits) shown += ' ';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    typedText_->setString(shown);
}

// Said kindly: the keys give way to a picture, the soft "no" sounds, and
// the gate rests before it can be asked again.
void ParentalGate::refuseWrongAnswer() {
    keypad_->removeFromParent();
    keypad_ = nullptr;
    // The sprites went with the keypad, so these pointers must not be used again.
    for (int digit = 0; digit < kDigits; ++digit) buttons_[digit] = nullptr;
    pressed_ = -1;
    auto* picture = pe::Sprite::create(kWrongImage);
    picture->setPosition(kWrongAt);
    panel_->addChild(picture);
    GameController* gc = GameController::getInstance();
    gc->playSFX(kWrongSound);
    // Counted before the rest is worked out, so the first wrong answer asks restSeconds for 1, not
    // 0.
    gc->countGateWrongAnswer();
    gc->shutGateUntil(gameTime() + restSeconds(gc->gateWrongAnswers()));
    end("fail", kWrongShownSeconds);
}

// Marks the end once and says whether this call was the one that did it. Later calls, such as
// onExit after a normal close, neither trace again nor change anything.
bool ParentalGate::traceEnd(const char* op) {
    if (ended_) return false;
    ended_ = true;
    pe::trace::emit("gate", {{"op", op}});
    if (openGate() == this) openGate() = nullptr;
    return true;
}

// Starts the way out: wait `lingerSeconds`, shrink and fade, then leave the scene. The first call
// decides; a later one changes neither the trace nor the timing.
void ParentalGate::end(const char* op, float lingerSeconds) {
    if (!traceEnd(op)) return;
    // After a pass or a close the screen below is live at once; after a wrong answer touches stay
    // taken until the linger is over.
    takesTouches_ = lingerSeconds > 0;
    auto* fade = pe::CallFunc::create([this] {
        takesTouches_ = false;
        dimmer_->runAction(pe::FadeTo::create(kCloseSeconds, 0));
        // The pop-up may still be running if the gate is closed in its first quarter second, and
        // two scale actions would pull against each other.
        panel_->stopAllActions();
        panel_->runAction(pe::ScaleTo::create(kCloseSeconds, 0.2f));
    });
    runAction(pe::Sequence::create({pe::DelayTime::create(lingerSeconds), fade, pe::DelayTime::create(kCloseSeconds),
                                    pe::RemoveSelf::create()}));
}

// The scene went away under the open panel: its turn ends as a close.
void ParentalGate::onExit() {
    // After an ordinary end this does nothing. Otherwise it also clears the pointer, so that the
    // next scene can open a gate; the action is not run.
    traceEnd("close");
    pe::Layer::onExit();
}

void ParentalGate::reportState(pe::trace::Object& state) const {
    // An ended gate is left out even while its panel is still on the screen.
    if (ended_) return;
    state["gate"] = {{"a", a_}, {"b", b_}};
}

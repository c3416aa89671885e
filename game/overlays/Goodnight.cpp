/*
 * Runs the wind-down clock and the goodnight layer it ends in. A check on the scheduler compares
 * game time with the chosen minutes, then waits for a front screen, a change of screen or the end
 * of the grace before it shows the layer. The layer takes touches and keys until the gate lets
 * leave() run, which removes it and starts a new count. The clock and the pointer to the showing
 * layer are static, shared by the functions here; the time of the last goodnight is kept in the
 * grown-ups' settings, for a relaunch.
 */
#include "overlays/Goodnight.h"

#include <chrono>
#include <memory>
#include <optional>

#include "app/GameController.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/host/Language.h"
#include "engine/host/StateReport.h"
#include "engine/host/Trace.h"
#include "engine/render/Label.h"
#include "overlays/CharacterFace.h"
#include "overlays/CornerWords.h"
#include "overlays/ParentalGate.h"

namespace {

// Above the scene and the grown-ups' corner, below the gate that leaves it.
constexpr int kGoodnightZ = 95000;
constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr const char* kChildren = "girl-&-boy.png";
constexpr const char* kMusic = "BgM.mp3";
constexpr const char* kClockKey = "wind-down";
constexpr float kCheckSeconds = 1;
constexpr pe::Color4B kNight{16, 18, 52, 255};
constexpr uint8_t kNightOpacity = 240;  // the screen under it all but gone
constexpr float kDimSeconds = 3;
constexpr pe::Color4B kMoonlight{255, 244, 200, 255};
// The children yawn, then sleep for as long as the screen stays.
constexpr Reaction kYawn{Expression::Surprise, 1.6f, Motion::Still, Expression::Closed, 1e9f};
constexpr float kBoyYawnsLater = 0.8f;
constexpr int kFirstActivity = 3;  // scene numbers below are the front screens

struct Clock {
    double startedAt = 0;                // game time
    std::optional<double> timeUpAt;      // when the time ran out
    bool stepDone = false;               // the screen changed since
};
Clock& playClock() {
    static Clock c;
    return c;
}

double gameTime() { return pe::Director::getInstance()->getTotalTime(); }

// Whole seconds of wall time, for the stamp that must still mean something after a relaunch.
long long wallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(GameController::now().time_since_epoch()).count();
}

class Goodnight : public pe::Layer, public pe::StateReporter {
public:
    // The goodnight in force, or null. leave() clears it before the node is gone, so the handlers
    // test it against this.
    static Goodnight*& shown() {
        static Goodnight* g = nullptr;
        return g;
    }

    Goodnight() {
        shown() = this;
        const pe::Size win = pe::Director::getInstance()->getShownSize();
        auto* night = pe::LayerColor::create(kNight, win.width, win.height);
        night->setOpacity(0);
        night->runAction(pe::FadeTo::create(kDimSeconds, kNightOpacity));
        addChild(night);
        pe::Sprite* children = pe::Sprite::create(kChildren);
        children->setPosition(win.width / 2, win.height / 2);
        addChild(children);
        girl_ = std::make_unique<CharacterFace>(this, children, "title_girl_dress");
        boy_ = std::make_unique<CharacterFace>(this, children, "title_boy_dress");
        girl_->react(kYawn);
        runAction(pe::Sequence::create({pe::DelayTime::create(kBoyYawnsLater),
                                        pe::CallFunc::create([this] { boy_->react(kYawn); })}));
        const CornerWords& words = cornerWords(pe::systemLanguage());
        pe::Label* says = pe::Label::createWithTTF(std::string(words.goodnight), kFont, 56);
        says->setTextColor(kMoonlight);
        says->setPosition(win.width / 2, win.height - 160);
        addChild(says);
        way_ = pe::Label::createWithTTF(std::string(words.entry), kFont, 20, {160, 50}, pe::TextHAlignment::CENTER,
                                        pe::TextVAlignment::CENTER);
        way_->setTextColor(kMoonlight);
        // Anchored at its lower left, the 160-point label ends at the right edge: in a window 1000
        // wide it starts at 840.
        way_->setPosition(win.width - 80 - 80, 5);
        way_->setAnchorPoint({0, 0});
        addChild(way_);
        listen();
    }
    ~Goodnight() override {
        // A layer that already left must not clear the pointer of a later one.
        if (shown() == this) shown() = nullptr;
    }

    void leave() {
        // The gate's answer counts once; a second call finds the pointer cleared.
        if (shown() != this) return;
        shown() = nullptr;
        GameController* gc = GameController::getInstance();
        // A zero stamp keeps showAgainIfRecent from bringing back a goodnight that a grown-up has
        // ended.
        gc->grownUps().setGoodnightAt(0);
        pe::trace::emit("goodnight", {{"op", "leave"}});
        setVisible(false);
        runAction(pe::RemoveSelf::create());
        gc->playBGM(kMusic, true);
        goodnight::startClock();
    }

    void reportState(pe::trace::Object& state) const override {
        if (shown() == this) state["goodnight"] = true;
    }

private:
    // Every touch and key is taken; the grown-ups' words ask the gate.
    void listen() {
        auto* dispatcher = pe::Director::getInstance()->getEventDispatcher();
        auto* touches = pe::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](pe::Touch*, pe::Event*) { return shown() == this; };
        touches->onTouchEnded = [this](pe::Touch* t, pe::Event*) {
            if (way_->getWorldBoundingBox().containsPoint(t->getLocation()))
                ParentalGate::guard("goodnight", [this] { leave(); });
        };
        dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
        auto* keys = pe::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](pe::KeyCode, pe::Event* e) {
            if (shown() == this) e->stopPropagation();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    }

    std::unique_ptr<CharacterFace> girl_, boy_;
    pe::Label* way_ = nullptr;
};

void showOn(pe::Node* scene) {
    scene->addChild(pe::autoreleased(new Goodnight()), kGoodnightZ);
    pe::trace::emit("goodnight", {{"op", "show"}});
}

// Stamps the wall time before showing. The relaunch path calls showOn alone, so the hour runs from
// the first show and is not prolonged.
void show() {
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene || goodnight::showing()) return;
    GameController* gc = GameController::getInstance();
    gc->stopSounds();
    gc->grownUps().setGoodnightAt(wallSeconds());
    showOn(scene);
}

// Called once a second. With 10 minutes and a start at 100, the first check at 700 or later
// records the time up; during an activity the goodnight then shows after a change of screen, or 60
// seconds after that record.
void check(float) {
    GameController* gc = GameController::getInstance();
    const int minutes = gc->grownUps().windDownMinutes();
    Clock& c = playClock();
    if (minutes == 0 || goodnight::showing() || gameTime() - c.startedAt < minutes * 60.0) return;
    if (!c.timeUpAt) {
        c.timeUpAt = gameTime();
        c.stepDone = false;
    }
    const bool frontScreen = gc->getCurrentSceneNumber() < kFirstActivity;
    if (frontScreen || c.stepDone || gameTime() - *c.timeUpAt >= goodnight::kGraceSeconds) show();
}

// Not a node of any scene: the clock outlives every screen.
pe::Node* keeper() {
    // Built once and retained, as no parent holds it; the scheduler needs a target that stays
    // alive.
    static pe::Node* node = [] {
        pe::Node* n = pe::Node::create();
        n->retain();
        return n;
    }();
    return node;
}

}  // namespace

namespace goodnight {

void startClock() {
    // A fresh Clock also drops timeUpAt and stepDone, so an earlier time up does not carry over.
    Clock fresh;
    fresh.startedAt = gameTime();
    playClock() = fresh;
    pe::Scheduler* scheduler = pe::Director::getInstance()->getScheduler();
    // The check is scheduled once and stays; later calls only move the start.
    if (!scheduler->isScheduled(keeper(), kClockKey))
        scheduler->schedule(keeper(), kClockKey, check, kCheckSeconds, UINT32_MAX, 0, false);
}

void sceneChanged() {
    // A change before the time is up is not noted; only one after it ends the step.
    if (playClock().timeUpAt) playClock().stepDone = true;
}

void showAgainIfRecent(pe::Node* mainScreen) {
    const long long at = GameController::getInstance()->grownUps().goodnightAt();
    if (at <= 0 || showing()) return;
    const long long since = wallSeconds() - at;
    // A negative span, from a wall clock set back, shows nothing. At 3599 seconds the goodnight
    // still shows, at 3600 no more.
    if (since >= 0 && since < kStaysSeconds) showOn(mainScreen);
}

bool showing() { return Goodnight::shown() != nullptr; }

}  // namespace goodnight

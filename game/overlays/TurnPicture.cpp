#include "overlays/TurnPicture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/StateReport.h"
#include "engine/host/Trace.h"
#include "overlays/CharacterFace.h"

namespace {

constexpr const char* kPhone = "turn_phone.png";
constexpr const char* kArrow = "turn_arrow.png";
// Over the gate and the notes: nothing under it answers.
constexpr int kPictureZ = 100002;
constexpr pe::Color4B kCover{62, 36, 74, 255};
constexpr uint8_t kCoverOpacity = 200;
// The phone takes this share of the window's height.
constexpr float kPhoneShare = 0.62f;
// Lying on its side, it turns upright, rests, and lies down again.
constexpr float kLying = -90, kTurnSeconds = 1.1f, kUprightSeconds = 1.2f, kLyingSeconds = 0.5f;

class TurnPicture;
TurnPicture*& shownPicture() {
    static TurnPicture* picture = nullptr;
    return picture;
}

// The nodes under `node` but the picture, paused while it shows and resumed
// when it goes (the scene itself is the picture's parent, held apart).
void collect(pe::Node* node, const pe::Node* except, std::vector<pe::RefPtr<pe::Node>>& out) {
    for (pe::Node* c : node->getChildren()) {
        if (c == except) continue;
        out.emplace_back(c);
        collect(c, except, out);
    }
}

class TurnPicture : public pe::Layer, public pe::StateReporter {
public:
    static void showOver(pe::Scene* scene) {
        auto* picture = pe::autoreleased(new TurnPicture());
        scene->addChild(picture, kPictureZ);
        collect(scene, picture, picture->paused_);
        scene->pause();
        for (auto& n : picture->paused_) n->pause();
    }
    ~TurnPicture() override {
        if (shownPicture() == this) shownPicture() = nullptr;
    }

    void go() {
        if (shownPicture() == this) shownPicture() = nullptr;
        if (pe::Node* scene = getParent()) scene->resume();
        for (auto& n : paused_) n->resume();
        paused_.clear();
        removeFromParent();
    }

    // The window changed while it shows: it covers the new window.
    void onWindowChanged() override {
        removeAllChildren();
        layOut();
    }

    void reportState(pe::trace::Object& state) const override {
        if (shownPicture() == this) state["turn"] = true;
    }

private:
    TurnPicture() {
        shownPicture() = this;
        setGlobalZOrder(pe::Director::kOverTheRoomGlobalZ);
        layOut();
        listen();
    }

    void layOut() {
        const pe::Rect window = pe::Director::getInstance()->getWindowRect();
        auto* dim = pe::LayerColor::create(kCover, window.size.width, window.size.height);
        dim->setPosition(window.origin);
        dim->setOpacity(kCoverOpacity);
        addChild(dim);
        pe::Sprite* phone = pe::Sprite::create(kPhone);
        pe::Sprite* arrow = pe::Sprite::create(kArrow);
        const pe::Vec2 centre{window.getMidX(), window.getMidY()};
        const float tall = std::max(phone->getContentSize().height, 1.0f);
        const float scale = window.size.height * kPhoneShare / tall;
        for (pe::Sprite* s : {arrow, phone}) {
            s->setPosition(centre);
            s->setScale(scale);
            addChild(s);
        }
        phone->setRotation(kLying);
        if (motionReduced()) return;  // it lies still, the arrow saying which way
        phone->runAction(pe::RepeatForever::create(pe::Sequence::create(
            {pe::RotateTo::create(kTurnSeconds, 0), pe::DelayTime::create(kUprightSeconds),
             pe::RotateTo::create(0, kLying), pe::DelayTime::create(kLyingSeconds)})));
    }

    // Every touch is taken while it shows.
    void listen() {
        auto* touches = pe::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](pe::Touch*, pe::Event*) { return shownPicture() == this; };
        auto* keys = pe::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](pe::KeyCode, pe::Event* e) {
            if (shownPicture() == this) e->stopPropagation();
        };
        auto* dispatcher = pe::Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    }

    std::vector<pe::RefPtr<pe::Node>> paused_;
};

}  // namespace

namespace turning {

bool tooSmallToPlay() {
    pe::GLView* view = pe::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const pe::Size frame = view->getFrameSize();
    return frame.width > frame.height &&
           kSmallestChildTarget * view->getShownPointInWindowPoints() < kFingertip;
}

void windowChanged() {
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    TurnPicture* shown = shownPicture();
    // A scene that came on leaves the old picture with the scene it covered.
    if (shown && shown->getParent() != scene) shown = shownPicture() = nullptr;
    const bool wanted = scene && tooSmallToPlay();
    if (wanted == (shown != nullptr)) return;
    if (wanted) {
        // A finger on the scene lets go of what it held: the tool goes home.
        pe::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        TurnPicture::showOver(scene);
        pe::trace::emit("turn", {{"op", "show"}});
    } else {
        shown->go();
        pe::trace::emit("turn", {{"op", "gone"}});
    }
}

bool showing() { return shownPicture() != nullptr; }

}  // namespace turning

/*
 * Lays a layer of picture buttons over the running scene and writes the picked look straight into
 * Looks. The constructor builds it in order: dimmer, preview of the two children, rows of buttons
 * with their rings, then the listeners. A tap goes through buttonAt to press, which stores the
 * look, makes the child's face react and has showChosen read the look back to place the rings. One
 * static pointer keeps it to a single picker at a time; close() clears it at once, while the layer
 * stays a moment longer before removing itself.
 */
#include "overlays/LookPicker.h"

#include <algorithm>
#include <random>

#include "app/GameController.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "overlays/LookArt.h"

namespace {

using pe::Vec2;

constexpr int kPickerZ = 90000;  // over the title, under the grown-ups' gate
// The alpha here does not last: addDimmer sets the opacity to 0 and fades it to kDimOpacity.
constexpr pe::Color4B kDim{60, 30, 70, 255};
constexpr uint8_t kDimOpacity = 210;
constexpr float kPopSeconds = 0.15f;

constexpr const char* kPanelImage = "look_panel.png";
constexpr const char* kSwatchImage = "look_swatch.png";
constexpr const char* kRingImage = "look_chosen.png";
constexpr const char* kChildrenImage = "girl-&-boy.png";
constexpr const char* kPickedSound = "tap.wav";

// The rows, in points from the bottom of the screen, centred across it.
constexpr float kSkinRowY = 440, kHairColourRowY = 340, kHairRowY = 240, kButtonRowY = 110;
constexpr float kSwatchSpacing = 90;
constexpr float kPanelY = 275;
constexpr float kPreviewBottom = 545;  // the children stand above the card
// Upper bound of the preview's scale; addPreview goes below it when the window leaves too little
// height.
constexpr float kPreviewMostScale = 0.72f;

struct RoundButton {
    LookPicker::Choice choice;
    const char* image;
    float x;  // points from the centre
};
constexpr RoundButton kRoundButtons[] = {
    {LookPicker::Choice::Glasses, "look_glasses_btn.png", -270},
    {LookPicker::Choice::HearingAids, "look_aids_btn.png", -120},
    {LookPicker::Choice::Surprise, "look_surprise_btn.png", 80},
    {LookPicker::Choice::Done, "look_done_btn.png", 260},
};
constexpr uint8_t kOffOpacity = 140;  // a switch that is off
constexpr float kPressedScale = 0.9f;

// The glow behind the child whose look is picked.
constexpr pe::Color3B kGlow{255, 236, 170};
constexpr float kGlowScale = 3.4f;

// A button's tag, for the dump: 100 + the skin tone, 200 + the hair colour,
// 300 + the hair style, 400 glasses, 500 hearing aids, 600 surprise, 700 done.
int tagOf(LookPicker::Choice c, int value) { return 100 * (static_cast<int>(c) + 1) + value; }

// Points at the open picker without owning it. The constructor sets it; close, onExit and the
// destructor clear it, but only if it still names that picker, since a new one can open while the
// old one is on its way out.
LookPicker*& openPicker() {
    static LookPicker* picker = nullptr;
    return picker;
}

// The style's name is part of the file name, so a new entry in kHairStyles needs a picture to
// match.
std::string hairImage(int style) { return "look_hair_" + std::string(kHairStyles[style]) + ".png"; }

// Where the child stands in the title's picture, in parts of its width.
float childCentre(Child c) {
    // The middle of the child's span: from 0.1 to 0.5 gives 0.3.
    for (const LookPicture& p : lookArt(c).pictures)
        if (p.name == kChildrenImage) return (p.left + p.right) / 2;
    // Used when the table has no entry for this picture: the girl in the left half, the boy in the
    // right.
    return c == Child::Girl ? 0.25f : 0.75f;
}

}  // namespace

// Gives null when a picker is already open or no scene runs, and then `shownInstead` is left as it
// was.
LookPicker* LookPicker::open(Child child, pe::Node* shownInstead) {
    if (openPicker()) return nullptr;
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    auto* picker = pe::autoreleased(new LookPicker(child, shownInstead));
    scene->addChild(picker, kPickerZ);
    return picker;
}

LookPicker* LookPicker::shown() { return openPicker(); }

LookPicker::LookPicker(Child child, pe::Node* shownInstead) : child_(child), shownInstead_(shownInstead) {
    win_ = pe::Director::getInstance()->getShownSize();
    if (shownInstead_) {
        // Retained so that close can show it again even if its parent has let go of it by then.
        shownInstead_->retain();
        shownInstead_->setVisible(false);
    }
    openPicker() = this;
    addDimmer();
    addPreview();
    addRows();
    // Needs the buttons and rings that addRows has just made.
    showChosen();
    listenForTouchesAndKeys();
}

LookPicker::~LookPicker() {
    if (openPicker() == this) openPicker() = nullptr;
    // Balances the retain in the constructor.
    if (shownInstead_) shownInstead_->release();
}

// Also covers a scene that goes away without close having run. The faces are dropped here, while
// the layer and the preview they were given still exist.
void LookPicker::onExit() {
    if (openPicker() == this) openPicker() = nullptr;
    girl_.reset();
    boy_.reset();
    pe::Layer::onExit();
}

void LookPicker::addDimmer() {
    auto* dimmer = pe::LayerColor::create(kDim, win_.width, win_.height);
    dimmer->setOpacity(0);
    dimmer->runAction(pe::FadeTo::create(kPopSeconds, kDimOpacity));
    addChild(dimmer);
}

void LookPicker::addPreview() {
    preview_ = pe::Sprite::create(kChildrenImage);
    pe::Size size = preview_->getContentSize();
    float room = win_.height - kPreviewBottom - 20;
    // A window 768 high leaves 203 points of room: a picture 406 high is scaled by 0.5, while one
    // 203 high stops at the cap of 0.72. A height of 0 skips the division.
    float scale = size.height > 0 ? std::min(kPreviewMostScale, room / size.height) : kPreviewMostScale;
    Vec2 at{win_.width / 2, kPreviewBottom + room / 2};
    auto* glow = pe::Sprite::create(kSwatchImage);
    glow->setColor(kGlow);
    glow->setScale(kGlowScale * scale);
    // Shifts the glow from the picture's middle to the child: a centre of 0.25, a width of 1000
    // and a scale of 0.5 put it 125 points to the left.
    glow->setPosition({at.x + (childCentre(child_) - 0.5f) * size.width * scale, at.y + size.height * scale * 0.12f});
    // Added before the preview, so that it is drawn behind the children.
    addChild(glow);
    preview_->setScale(scale);
    preview_->setPosition(at);
    addChild(preview_);
    girl_ = std::make_unique<CharacterFace>(this, preview_, "title_girl_dress");
    boy_ = std::make_unique<CharacterFace>(this, preview_, "title_boy_dress");
    boy_->delayBlinks(1.3f);
}

// Makes the sprite and its entry in buttons_ together. The list must not grow once the constructor
// is done, because pressed_ points into it.
void LookPicker::addButton(Choice choice, int value, const char* image, Vec2 at, pe::Color3B tint) {
    pe::Sprite* s = pe::Sprite::create(image);
    s->setPosition(at);
    s->setTag(tagOf(choice, value));
    s->setColor(tint);
    addChild(s, 1);
    buttons_.push_back({choice, value, s});
}

void LookPicker::addRows() {
    auto* panel = pe::Sprite::create(kPanelImage);
    panel->setPosition({win_.width / 2, kPanelY});
    addChild(panel);
    // Centres n items on the window: of five, the first stands 2 times 90 = 180 points left of the
    // middle and the third right on it.
    auto rowX = [this](size_t i, size_t n) { return win_.width / 2 + (i - (n - 1) / 2.0f) * kSwatchSpacing; };
    for (size_t i = 0; i < kSkinTones.size(); ++i)
        addButton(Choice::Skin, int(i), kSwatchImage, {rowX(i, kSkinTones.size()), kSkinRowY}, kSkinTones[i].colour);
    for (size_t i = 0; i < kHairColours.size(); ++i)
        addButton(Choice::HairColour, int(i), kSwatchImage, {rowX(i, kHairColours.size()), kHairColourRowY},
                  kHairColours[i].colour);
    for (size_t i = 0; i < kHairStyles.size(); ++i)
        addButton(Choice::Hair, int(i), hairImage(int(i)).c_str(), {rowX(i, kHairStyles.size()), kHairRowY},
                  pe::Color3B::WHITE);
    for (const RoundButton& b : kRoundButtons)
        addButton(b.choice, 0, b.image, {win_.width / 2 + b.x, kButtonRowY}, pe::Color3B::WHITE);
    // Made once and then only moved or hidden by showChosen. Order 2 puts them above the buttons,
    // which stand at 1.
    for (pe::Sprite*& ring : rings_) {
        ring = pe::Sprite::create(kRingImage);
        addChild(ring, 2);
    }
}

void LookPicker::listenForTouchesAndKeys() {
    auto* dispatcher = pe::Director::getInstance()->getEventDispatcher();
    auto* touches = pe::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pe::Touch* t, pe::Event*) {
        // While closing, a touch is still claimed but presses nothing, so a quick second tap does
        // not reach the title beneath.
        if (closing_) return true;
        pressed_ = buttonAt(t->getLocation());
        if (pressed_) pressed_->sprite->setScale(kPressedScale);
        return true;
    };
    touches->onTouchEnded = [this](pe::Touch* t, pe::Event*) {
        const Button* b = pressed_;
        pressed_ = nullptr;
        if (!b) return;
        // Back to full size before the hit test, so the finger is judged against the whole button
        // and not the shrunken one.
        b->sprite->setScale(1);
        if (!closing_ && buttonAt(t->getLocation()) == b) press(*b);
    };
    touches->onTouchCancelled = [this](pe::Touch*, pe::Event*) {
        if (pressed_) pressed_->sprite->setScale(1);
        pressed_ = nullptr;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = pe::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pe::KeyCode key, pe::Event* e) {
        // Other keys pass on untouched. Back is stopped even while closing, so a second press does
        // not act on the screen below.
        if (key != pe::KeyCode::BACK && key != pe::KeyCode::ESCAPE) return;
        e->stopPropagation();
        if (!closing_) close();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

const LookPicker::Button* LookPicker::buttonAt(Vec2 p) const {
    for (const Button& b : buttons_)
        if (b.sprite->getWorldBoundingBox().containsPoint(p)) return &b;
    return nullptr;
}

// Works on a copy, so nothing changes until choose stores it. It reacts through girl_ or boy_,
// which are gone after onExit, so the picker must still be in its scene.
void LookPicker::press(const Button& b) {
    GameController* gc = GameController::getInstance();
    gc->playSFX(kPickedSound);
    Look look = Looks::instance().of(child_);
    const char* how = "pick";
    switch (b.choice) {
        case Choice::Skin: look.skin = b.value; break;
        case Choice::HairColour: look.hairColour = b.value; break;
        case Choice::Hair: look.hair = b.value; break;
        case Choice::Glasses: look.glasses = !look.glasses; break;
        case Choice::HearingAids: look.hearingAids = !look.hearingAids; break;
        case Choice::Surprise:
            look = surprise(look);
            how = "surprise";
            break;
        // Leaves before choose, as earlier taps have already stored their looks.
        case Choice::Done: close(); return;
    }
    Looks::instance().choose(child_, look, how);
    (child_ == Child::Girl ? girl_ : boy_)->react(reactions::kNewItem);
    showChosen();
}

// A look unlike the one shown: every part drawn anew, from numbers of the
// picker's own (the game's random numbers decide the scenes' sounds and strokes).
Look LookPicker::surprise(const Look& now) {
    // Seeds for the girl run 3800, 3807, 3814 and for the boy 3801, 3808, 3815. The count belongs
    // to the picker, so a newly opened one starts the same run again.
    std::minstd_rand numbers(3800 + 7 * surprises_++ + (child_ == Child::Girl ? 0 : 1));
    // Draws from one value fewer and steps over the current one: with five choices and 2 shown,
    // draws 0 to 3 become 0, 1, 3 and 4. It needs at least two choices, or the remainder would be
    // by zero.
    auto pick = [&numbers](int count, int not_) {
        int v = static_cast<int>(numbers() % (count - 1));
        return v >= not_ ? v + 1 : v;
    };
    Look look;
    look.skin = pick(kSkinTones.size(), now.skin);
    look.hair = pick(kHairStyles.size(), now.hair);
    look.hairColour = pick(kHairColours.size(), now.hairColour);
    // Unlike the three picks above, the switches may come out as they were: glasses are on about
    // half the time, hearing aids about one time in three.
    look.glasses = numbers() % 2 == 1;
    look.hearingAids = numbers() % 3 == 0;
    return look;
}

void LookPicker::showChosen() {
    const Look& look = Looks::instance().of(child_);
    // Rings and buttons are both children of the layer, so a position can be copied as it is. A
    // null button hides the ring.
    auto ringOn = [this](size_t ring, const Button* b) {
        rings_[ring]->setVisible(b != nullptr);
        if (b) rings_[ring]->setPosition(b->sprite->getPosition());
    };
    auto find = [this](Choice c, int value) -> const Button* {
        for (const Button& b : buttons_)
            if (b.choice == c && b.value == value) return &b;
        return nullptr;
    };
    ringOn(0, find(Choice::Skin, look.skin));
    ringOn(1, find(Choice::HairColour, look.hairColour));
    ringOn(2, find(Choice::Hair, look.hair));
    ringOn(3, look.glasses ? find(Choice::Glasses, 0) : nullptr);
    ringOn(4, look.hearingAids ? find(Choice::HearingAids, 0) : nullptr);
    for (const Button& b : buttons_) {
        if (b.choice == Choice::Glasses) b.sprite->setOpacity(look.glasses ? 255 : kOffOpacity);
        if (b.choice == Choice::HearingAids) b.sprite->setOpacity(look.hearingAids ? 255 : kOffOpacity);
    }
}

// The title's picture returns and the pointer is cleared at once; closing_ keeps later touches and
// keys from starting a second close during the delay.
void LookPicker::close() {
    closing_ = true;
    if (shownInstead_) shownInstead_->setVisible(true);
    if (openPicker() == this) openPicker() = nullptr;
    runAction(pe::Sequence::create({pe::DelayTime::create(kPopSeconds), pe::RemoveSelf::create()}));
}

void LookPicker::reportState(pe::trace::Object& state) const {
    // A picker on its way out is no longer reported, in step with shown().
    if (!closing_) state["picker"] = {{"child", childName(child_)}};
}

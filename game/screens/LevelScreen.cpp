#include "screens/LevelScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/GameController.h"
#include "app/SceneRow.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "engine/host/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "overlays/CharacterFace.h"

namespace {

using pe::Vec2;

constexpr const char* kBackground = "level_screen.png";
constexpr const char* kPanel = "penal.png";
// Gives 295 points below the centre.
constexpr float kPanelDrop = 385 - 90;  // below the window centre

// The strip.
constexpr float kStripHeight = 602;
// With the height of 602 the strip reaches from 230 below the window's centre to 372 above it.
constexpr float kStripDrop = 230;  // its lower edge below the window centre
constexpr float kScrollBarWidth = 4;
constexpr Vec2 kScrollBarCorner = {20, 20};
constexpr pe::Color3B kScrollBarColor = {255, 0, 255};
constexpr float kStripGlobalZ = 200;  // above every other node of the screen
constexpr float kItemsMargin = 50;
constexpr float kSidePadding = 30;

constexpr const char* kHomeImage = "home_btn.png";
constexpr float kHomeInset = 100, kHomeDrop = 80;  // from the top-left corner
constexpr uint8_t kPressedOpacity = 200;

constexpr const char* kTapSound = "tap.wav";

// Signs that the strip goes on: once a visit, after a moment with no touch,
// it slides a card's width towards its far end and back; and an arrow at
// each side scrolls it a card (dimmed where that end is reached).
constexpr float kArrowScrollSeconds = 0.35f;
struct Arrow {
    int step;           // cards it moves the strip: -1 back to the start, +1 on
    const char* image;  // the navigation items' arrows
    float inset;        // its middle, points in from the strip's side
};
constexpr Arrow kArrows[] = {{-1, "right_btn.png", 42}, {+1, "left_btn.png", 42}};
constexpr float kArrowScale = 0.75f;  // about 80 points, a child's fingertip and more
constexpr float kArrowsGlobalZ = kStripGlobalZ + 1;  // over the cards, so touched before them
constexpr uint8_t kArrowAtEndOpacity = 90;

}  // namespace

pe::Scene* LevelScreen::createScene(std::vector<Entry> entries) {
    pe::Scene* scene = pe::Scene::create();
    scene->addChild(pe::autoreleased(new LevelScreen(std::move(entries))));
    return scene;
}

LevelScreen::LevelScreen(std::vector<Entry> entries) : entries_(std::move(entries)) {
    win_ = pe::Director::getInstance()->getWinSize();
    addBackdrop();
    addStrip();
    addHomeButton();
    addArrows();
    listenForAFirstTouch();
    if (!motionReduced()) scheduleOnce([this](float) { slideOnce(); }, kSlideWait, "strip slide");
    schedule([this](float) { tick(); }, "strip arrows");
}

LevelScreen::~LevelScreen() {
    if (pe::Director* d = pe::Director::peekInstance()) d->getEventDispatcher()->removeEventListener(touchWatch_);
    touchWatch_->release();
}

void LevelScreen::addBackdrop() {
    pe::Sprite* background = pe::Sprite::create(kBackground);
    background->setPosition(win_.width / 2, win_.height / 2);
    background->setBackdrop(true);
    background->setStill(true);
    addChild(background, 0);

    pe::Sprite* panel = pe::Sprite::create(kPanel);
    panel->setPosition(win_.width / 2, win_.height / 2 - kPanelDrop);
    panel->setStill(true);
    addChild(panel, 0);
}

void LevelScreen::addStrip() {
    listView_ = pe::ui::ListView::create();
    listView_->setContentSize({win_.width, kStripHeight});
    listView_->setPosition(0, win_.height / 2 - kStripDrop);
    listView_->setScrollBarWidth(kScrollBarWidth);
    listView_->setScrollBarPositionFromCorner(kScrollBarCorner);
    listView_->setScrollBarColor(kScrollBarColor);
    listView_->setGlobalZOrder(kStripGlobalZ);
    listView_->setBounceEnabled(true);
    listView_->setTouchEnabled(true);
    listView_->setItemsMargin(kItemsMargin);
    listView_->setPadding(kSidePadding, 0, kSidePadding, 0);
    listView_->setScrollBarEnabled(false);
    listView_->setDirection(pe::ui::ListView::Direction::HORIZONTAL);
    // In a window wider than the screen it reaches into the room beside it
    // (onWindowChanged), drawn and touched there too.
    listView_->setOverhangs(true);
    addChild(listView_);

    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string& picture = entries_[i].picture;
        pe::ui::Button* button = pe::ui::Button::create(picture, picture);
        button->setTag(static_cast<int>(i));
        listView_->pushBackCustomItem(button);
        button->addTouchEventListener(
            [this](pe::Ref* sender, pe::ui::TouchEventType type) { call_main_menu(sender, type); });
        entryButtons_.push_back(button);
    }
}

void LevelScreen::addHomeButton() {
    pe::Sprite* pressed = pe::Sprite::create(kHomeImage);
    pressed->setOpacity(kPressedOpacity);
    homeButton_ = pe::MenuItemSprite::create(pe::Sprite::create(kHomeImage), pressed,
                                             [this](pe::Ref* sender) { call_menu_img(sender); });
    homeButton_->setPosition(kHomeInset, win_.height - kHomeDrop);
    homeButton_->setTag(kHomeTag);
    pe::Menu* menu = pe::Menu::create({homeButton_});
    menu->setPosition(0, 0);
    menu->setStill(true);
    addChild(menu);
}

void LevelScreen::addArrows() {
    arrowsMenu_ = pe::Menu::create();
    for (const Arrow& a : kArrows) {
        pe::Sprite* pressed = pe::Sprite::create(a.image);
        pressed->setOpacity(kPressedOpacity);
        auto* item = pe::MenuItemSprite::create(pe::Sprite::create(a.image), pressed,
                                                [this, step = a.step](pe::Ref*) { scrollByCards(step); });
        item->setScale(kArrowScale);
        arrowsMenu_->addChild(item);
        arrows_.push_back({item, a.step});
    }
    arrowsMenu_->setGlobalZOrder(kArrowsGlobalZ);
    arrowsMenu_->setOverhangs(true);  // with the strip, in the room beside the screen too
    addChild(arrowsMenu_);
    placeArrows();
}

// The arrows stand at the strip's sides, halfway up its cards; their menu
// spans the strip, so that it reaches wherever the strip does.
void LevelScreen::placeArrows() {
    const pe::Rect strip = listView_->getBoundingBox();
    arrowsMenu_->setPosition(strip.getMinX(), 0);
    arrowsMenu_->setContentSize({strip.size.width, win_.height});
    for (size_t i = 0; i < arrows_.size(); ++i) {
        const Arrow& a = kArrows[i];
        arrows_[i].item->setPosition(a.step < 0 ? a.inset : strip.size.width - a.inset, strip.getMidY());
    }
}

// Any touch ends the wait for the slide (the child is choosing); it is seen, never claimed.
void LevelScreen::listenForAFirstTouch() {
    auto* watch = pe::EventListenerTouchOneByOne::create();
    watch->onTouchBegan = [this](pe::Touch*, pe::Event*) {
        touched_ = true;
        slidingBack_ = false;
        return false;
    };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(watch, -1);
    touchWatch_ = watch;
    touchWatch_->retain();
}

void LevelScreen::slideOnce() {
    if (touched_ || listView_->isScrolling()) return;
    const float pitch = listView_->itemPitch();
    if (pitch <= 0 || listView_->getEndOffset() >= 0) return;  // nothing beyond the cards in view
    pe::trace::emit("strip", {{"op", "slide"}});
    listView_->scrollToOffset(-pitch, kSlideSeconds, false);
    slidingBack_ = true;
}

// Every frame: the slide's way back once its way out ends; the arrows
// dimmed at the end they lead to.
void LevelScreen::tick() {
    if (slidingBack_ && !listView_->isScrolling()) {
        slidingBack_ = false;
        listView_->scrollToOffset(0, kSlideSeconds, false);
    }
    const float at = listView_->getScrollOffset();
    for (const ArrowItem& arrow : arrows_) {
        const bool atItsEnd = arrow.step < 0 ? at >= 0 : at <= listView_->getEndOffset();
        arrow.item->setOpacity(atItsEnd ? kArrowAtEndOpacity : 255);
    }
}

// To the card `step` cards on from the one nearest the strip's start.
void LevelScreen::scrollByCards(int step) {
    const float pitch = listView_->itemPitch();
    if (pitch <= 0) return;
    slidingBack_ = false;
    const int first = static_cast<int>(std::lround(-listView_->getScrollOffset() / pitch));
    const int lastFirst = static_cast<int>(std::ceil(-listView_->getEndOffset() / pitch));
    const int card = std::clamp(first + step, 0, lastFirst);
    pe::trace::emit("strip", {{"op", "arrow"}, {"card", card}});
    listView_->scrollToOffset(-pitch * static_cast<float>(card), motionReduced() ? 0 : kArrowScrollSeconds, true);
}

// Where the window is wider than the screen (a landscape window, a turned
// tablet) the strip runs from the window's left edge to its right, so that
// no card is cut by the screen's edge in the middle of the window.
void LevelScreen::onWindowChanged() {
    const pe::Rect window = pe::Director::getInstance()->getWindowRect();
    const float left = std::min(window.getMinX(), 0.0f);
    const float width = std::max(window.getMaxX(), win_.width) - left;
    if (listView_->getContentSize().width == width && listView_->getPositionX() == left) return;
    listView_->setContentSize({width, kStripHeight});
    listView_->setPositionX(left);
    placeArrows();
}

void LevelScreen::call_main_menu(pe::Ref* sender, pe::ui::TouchEventType type) {
    // A finger lifted on the button; a drag of the strip cancels instead.
    if (type != pe::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<pe::Node*>(sender);
    if (!button) return;
    const int index = button->getTag();
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    GameController* gc = GameController::getInstance();
    gc->playSFX(kTapSound);
    gc->createScene(entries_[static_cast<size_t>(index)].scene, 0, 0);
}

void LevelScreen::call_menu_img(pe::Ref* sender) {
    auto* item = dynamic_cast<pe::Node*>(sender);
    // The first strip entry also has tag 0; the two do not clash because the strip's buttons use a
    // different handler.
    if (!item || item->getTag() != kHomeTag) return;
    GameController* gc = GameController::getInstance();
    gc->playSFX(kTapSound);
    gc->createScene(scenes::kMain, 0, 0);
}

// Reads the list directly, so it relies on the constructor having built the strip.
void LevelScreen::reportState(pe::trace::Object& state) const {
    state["scrollX"] = listView_->getInnerContainerPosition().x;
    state["scrolling"] = listView_->isScrolling();
}

#include "screens/LevelScreen.h"

#include <utility>

#include "app/GameController.h"
#include "app/SceneRow.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"

namespace {

using pe::Vec2;

constexpr const char* kBackground = "level_screen.png";
constexpr const char* kPanel = "penal.png";
constexpr float kPanelDrop = 385 - 90;  // below the window centre

// The strip.
constexpr float kStripHeight = 602;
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
    if (!item || item->getTag() != kHomeTag) return;
    GameController* gc = GameController::getInstance();
    gc->playSFX(kTapSound);
    gc->createScene(scenes::kMain, 0, 0);
}

void LevelScreen::reportState(pe::trace::Object& state) const {
    state["scrollX"] = listView_->getInnerContainerPosition().x;
    state["scrolling"] = listView_->isScrolling();
}

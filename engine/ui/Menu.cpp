/*
 * Tracks one touch at a time over a menu's items and runs an item's callback when the finger lifts
 * over it. Menu claims the touch in onTouchBegan, lets selectedItem_ follow the finger in
 * onTouchMoved, and drops it in onTouchEnded, onTouchCancelled or onExit, which all clear
 * tracking_ and selectedItem_. The items hold the pressed and enabled state, from which
 * MenuItemSprite works out which of its image nodes is visible.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"

namespace pe {

// --- MenuItem -------------------------------------------------------------------

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item from its menu, which could free the item, and callback_
    // with it, in the middle of the call; this reference holds both until the callback returns.
    RefPtr<MenuItem> keep(this);
    callback_(this);
}

NodeDescription MenuItem::describe() const {
    NodeDescription d;
    d.kind = "item";
    return d;
}

// --- MenuItemSprite -------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback cb) {
    return create(normal, selected, nullptr, std::move(cb));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback cb) {
    auto* item = autoreleased(new MenuItemSprite());
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    if (disabled) {
        disabled->setAnchorPoint({0, 0});
        item->disabled_ = disabled;
        item->addChild(disabled);
    }
    item->setCallback(std::move(cb));
    // The image setters ran before disabled_ was set, so their refreshes missed it; without this
    // one the disabled image could show on an enabled item.
    item->updateImagesVisibility();
    return item;
}

// The item takes its content size from the normal image alone. Null removes the old image and
// leaves the size as it was.
void MenuItemSprite::setNormalImage(Node* n) {
    if (normal_) removeChild(normal_, true);
    normal_ = n;
    if (!n) return;
    n->setAnchorPoint({0, 0});
    n->setPosition(0, 0);
    addChild(n);
    setContentSize(n->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* n) {
    if (selected_img_) removeChild(selected_img_, true);
    selected_img_ = n;
    if (!n) return;
    n->setAnchorPoint({0, 0});
    n->setPosition(0, 0);
    addChild(n);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // At most one image shows. A disabled item without a disabled image, or a pressed one without
    // a selected image, falls back to the normal image.
    bool showDisabled = !enabled_ && disabled_;
    bool showSelected = enabled_ && selected_ && selected_img_;
    if (normal_) normal_->setVisible(!showDisabled && !showSelected);
    if (selected_img_) selected_img_->setVisible(showSelected);
    if (disabled_) disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

NodeDescription MenuItemSprite::describe() const {
    NodeDescription d = MenuItem::describe();
    if (auto* s = dynamic_cast<Sprite*>(normal_)) d.image = s->getImageName();
    return d;
}

MenuItemImage* MenuItemImage::create(std::string_view normalImage, std::string_view selectedImage, Callback cb) {
    auto* item = autoreleased(new MenuItemImage());
    item->setNormalImage(Sprite::create(normalImage));
    // With an empty name selected_img_ stays null, so the normal image also stands for the pressed
    // state.
    if (!selectedImage.empty()) item->setSelectedImage(Sprite::create(selectedImage));
    item->setCallback(std::move(cb));
    return item;
}

// --- MenuItemLabel --------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback cb) {
    auto* item = autoreleased(new MenuItemLabel());
    item->label_ = label;
    if (label) {
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        item->addChild(label);
        item->setContentSize(label->getContentSize());
    }
    item->setCallback(std::move(cb));
    return item;
}

NodeDescription MenuItemLabel::describe() const {
    NodeDescription d = MenuItem::describe();
    if (label_) {
        NodeDescription ld = label_->describe();
        // Only the text fields are taken from the label, so the kind stays "item".
        d.hasText = ld.hasText;
        d.text = ld.text;
    }
    return d;
}

// --- Menu -----------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = autoreleased(new Menu());
    for (MenuItem* item : items)
        if (item) m->addChild(item);
    return m;
}

Menu::Menu() {
    // Centred on the window, as menus are unless the caller moves them.
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setCascadeOpacityEnabled(true);
}

void Menu::onEnter() {
    Layer::onEnter();
    // The listener is made once: a menu that enters again finds listener_ set and does not
    // register a second one, which would handle each touch twice.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    }
}

void Menu::onExit() {
    // A menu can leave the scene with a finger still down. Letting go here keeps the item from
    // staying pressed, and a tracking_ left true would make onTouchBegan refuse touches after the
    // next onEnter.
    if (tracking_ && selectedItem_) selectedItem_->unselected();
    tracking_ = false;
    selectedItem_ = nullptr;
    Layer::onExit();
}

NodeDescription Menu::describe() const {
    NodeDescription d;
    d.kind = "menu";
    return d;
}

Rect MenuItem::touchBox() const {
    Rect box = getBoundingBox();
    // Shifts the box by the distance from the current position to the resting one: an item resting
    // at (100, 50) and now at (100, 70) has its box moved by (0, -20).
    if (resting_) box.origin += *resting_ - getPosition();
    return box;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const auto& kids = getChildren();
    Vec2 local = convertToNodeSpace(touch->getLocation());
    // Front-most item first; a hidden (scale 0) item has a zero-size box.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // Children that are not menu items are passed over, and so are hidden or disabled items,
        // so an enabled item behind them can still be picked.
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->touchBox().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* t, Event*) {
    // A second finger is refused while the first is tracked, since there is only one selectedItem_
    // to follow.
    if (tracking_ || !enabled_) return false;
    // A node's own flag says nothing about its ancestors, so the walk goes up to the root: a menu
    // under a hidden parent takes no touch.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    selectedItem_ = itemForTouch(t);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* t, Event*) {
    MenuItem* now = itemForTouch(t);
    // Both may be null, while the finger stays off the items. Sliding off an item releases it, and
    // sliding onto any item presses that one, even if the touch began on another.
    if (now == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = now;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* t, Event*) {
    // The touch state is cleared before the callback runs, so a callback that changes scene and
    // brings on onExit finds nothing left to release.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    // The callback may also drop the menu itself; this keeps it alive until activate() has
    // returned.
    RefPtr<Menu> keep(this);
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

}  // namespace pe

// Menus of items that act when the finger is lifted inside them.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace pe {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // An item that hops about (a hint) still answers where it rests: its box
    // as if it stood at `position`; nullopt: where it stands.
    void setRestingPosition(std::optional<Vec2> position) { resting_ = position; }
    // Where a touch picks the item, in its parent's space.
    Rect touchBox() const;
    NodeDescription describe() const override;

protected:
    MenuItem();
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
    std::optional<Vec2> resting_;
};

// An item drawn by a normal node, swapped for a pressed node while held.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback cb);
    // The disabled node may be null.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback cb);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_img_; }
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    NodeDescription describe() const override;

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    // The image for the pressed state, not to be confused with the flag selected_ in MenuItem.
    Node* selected_img_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item made from image files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(std::string_view normalImage, std::string_view selectedImage, Callback cb);
};

// An item that shows a label (any node with a size, e.g. a text label).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback cb);
    Node* getLabel() const { return label_; }
    NodeDescription describe() const override;

private:
    MenuItemLabel() = default;
    Node* label_ = nullptr;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;
    NodeDescription describe() const override;

private:
    Menu();
    // Null when no visible, enabled item lies under the touch.
    MenuItem* itemForTouch(Touch* touch) const;
    bool onTouchBegan(Touch* t, Event*);
    void onTouchMoved(Touch* t, Event*);
    void onTouchEnded(Touch* t, Event*);
    void onTouchCancelled(Touch* t, Event*);

    // Read only when a touch begins, so switching the menu off during a touch lets that touch run
    // to its end.
    bool enabled_ = true;
    // True from an accepted press until the touch ends, is cancelled or the menu leaves the scene.
    bool tracking_ = false;
    // Can be null while tracking_ is true, when the finger has slid off the items.
    MenuItem* selectedItem_ = nullptr;
    // Null until the menu first enters a scene.
    EventListenerTouchOneByOne* listener_ = nullptr;
};

}  // namespace pe

/*
 * Shows one of up to three child sprites, chosen by the enabled and highlighted states. Loading an
 * image replaces its sprite, centres all of them and chooses again; a change of state only chooses
 * again. The normal image also sets the button's size, so loading it moves the others.
 */
#include "engine/ui/Button.h"

#include "engine/core/Sprite.h"

namespace pe::ui {

Button* Button::create(std::string_view normalImage, std::string_view pressedImage, std::string_view disabledImage) {
    auto* b = autoreleased(new Button());
    b->loadTextures(normalImage, pressedImage, disabledImage);
    return b;
}

Button::Button() { setTouchEnabled(true); }

void Button::loadTextures(std::string_view normalImage, std::string_view pressedImage,
                          std::string_view disabledImage) {
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
}

void Button::loadInto(Sprite*& slot, std::string& name, std::string_view image) {
    if (slot) removeChild(slot, true);
    // Cleared before the early return below, so an empty name leaves no pointer to the removed
    // sprite.
    slot = nullptr;
    name = image;
    if (image.empty()) return;
    slot = Sprite::create(image);  // logs a missing file and stays empty
    addChild(slot);
}

void Button::loadTextureNormal(std::string_view image) {
    loadInto(normal_, normalName_, image);
    // The size must be set before centreImages() reads it: a 100 x 40 image puts the centre at
    // (50, 20).
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
    centreImages();
    showCurrentImage();
}

void Button::loadTexturePressed(std::string_view image) {
    loadInto(pressed_, pressedName_, image);
    centreImages();
    showCurrentImage();
}

void Button::loadTextureDisabled(std::string_view image) {
    loadInto(disabled_, disabledName_, image);
    centreImages();
    showCurrentImage();
}

void Button::centreImages() {
    // Images of other sizes than the normal one are centred on it.
    Vec2 centre{contentSize_.width / 2, contentSize_.height / 2};
    for (Sprite* s : {normal_, pressed_, disabled_})
        if (s) s->setPosition(centre);
}

void Button::showCurrentImage() {
    // A missing pressed or disabled image falls back to the normal one
    // rather than showing nothing.
    bool showDisabled = !isEnabled() && disabled_ && disabled_->getTexture();
    // Disabled wins over pressed, so at most one sprite is visible. The texture test makes an
    // image that failed to load count as missing.
    bool showPressed = !showDisabled && isHighlighted() && pressed_ && pressed_->getTexture();
    if (normal_) normal_->setVisible(!showDisabled && !showPressed);
    if (pressed_) pressed_->setVisible(showPressed);
    if (disabled_) disabled_->setVisible(showDisabled);
}

void Button::setEnabled(bool on) {
    // The base class goes first, because showCurrentImage() reads isEnabled().
    Widget::setEnabled(on);
    showCurrentImage();
}

NodeDescription Button::describe() const {
    NodeDescription d;
    d.kind = "button";
    if (normal_) d.image = normal_->getImageName();
    return d;
}

}  // namespace pe::ui

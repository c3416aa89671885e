// A widget button drawn from image files: the normal image, a pressed image
// shown while the finger is on it, and a disabled image. Its size is the
// normal image's; a missing normal image leaves it empty and zero-sized (the
// engine logs the file), so it can never be touched.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace pe {
class Sprite;
}

namespace pe::ui {

class Button : public Widget {
public:
    // Empty names: no such image (without a pressed image the normal one
    // stays while pressed).
    static Button* create(std::string_view normalImage, std::string_view pressedImage = "",
                          std::string_view disabledImage = "");

    void loadTextures(std::string_view normalImage, std::string_view pressedImage,
                      std::string_view disabledImage = "");
    void loadTextureNormal(std::string_view image);
    void loadTexturePressed(std::string_view image);
    void loadTextureDisabled(std::string_view image);

    // The image files as asked for (empty: none).
    const std::string& getNormalImage() const { return normalName_; }
    const std::string& getPressedImage() const { return pressedName_; }
    const std::string& getDisabledImage() const { return disabledName_; }

    void setEnabled(bool on) override;
    NodeDescription describe() const override;

protected:
    Button();
    void onPressStateChanged() override { showCurrentImage(); }

private:
    void loadInto(Sprite*& slot, std::string& name, std::string_view image);
    void centreImages();
    void showCurrentImage();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    std::string normalName_, pressedName_, disabledName_;
};

}  // namespace pe::ui

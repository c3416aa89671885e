// The look picker, for a child who cannot read: opened by a tap on a child on
// the title screen, it shows the two children above rows of pictures only
// (skin swatches, hair colour swatches, small heads with each hair style,
// glasses, hearing aids, a surprise die and a tick to go back). One tap on a
// picture changes the look at once, with a tap sound and a happy face; every
// choice is one tap away once the picker is open. Nothing is locked.
//
// While it is open the picker takes every touch and the back key. The dump's
// state says whose look it shows ("picker": {"child": "girl"}); each button's
// tag says what it picks (100 + a skin tone, 200 + a hair colour, 300 + a
// hair style, 400 glasses, 500 hearing aids, 600 surprise, 700 done).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"
#include "overlays/CharacterFace.h"
#include "overlays/Look.h"

namespace pe {
class Event;
class Sprite;
class Touch;
enum class KeyCode;
}  // namespace pe

class LookPicker : public pe::Layer, public pe::StateReporter {
public:
    // Opens the picker for `child` over the running scene (none while one is
    // open); `shownInstead` (the title's own picture of the children, which
    // the picker shows again above its rows) is hidden while it is open.
    static LookPicker* open(Child child, pe::Node* shownInstead = nullptr);
    static LookPicker* shown();

    enum class Choice { Skin, HairColour, Hair, Glasses, HearingAids, Surprise, Done };
    // A button of the picker: what it chooses and its value (an index, or 0).
    struct Button {
        Choice choice;
        int value;
        pe::Sprite* sprite;
    };
    const std::vector<Button>& buttons() const { return buttons_; }
    Child child() const { return child_; }
    // Does what the button does, as a tap on it would.
    void press(const Button& b);

    void reportState(pe::trace::Object& state) const override;
    void onExit() override;

private:
    LookPicker(Child child, pe::Node* shownInstead);
    ~LookPicker() override;

    void addDimmer();
    void addPreview();
    void addRows();
    void addButton(Choice choice, int value, const char* image, pe::Vec2 at, pe::Color3B tint);
    void listenForTouchesAndKeys();
    const Button* buttonAt(pe::Vec2 p) const;
    void showChosen();
    Look surprise(const Look& now);
    void close();

    Child child_;
    pe::Size win_;
    std::vector<Button> buttons_;
    std::array<pe::Sprite*, 5> rings_{};  // round the skin, hair colour, hair, glasses and hearing-aid choices
    pe::Sprite* preview_ = nullptr;
    pe::Node* shownInstead_ = nullptr;  // retained while hidden
    std::unique_ptr<CharacterFace> girl_, boy_;
    const Button* pressed_ = nullptr;
    unsigned surprises_ = 0;
    bool closing_ = false;
};

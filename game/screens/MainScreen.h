// Scene 1: the title art with its idle animations, the play sprite that
// leads to the activity strip, a settings button that slides a column of
// four buttons (sound, music, rate, share) in and out, and the privacy label.
#pragma once

#include <memory>
#include <vector>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"
#include "overlays/CharacterFace.h"
#include "overlays/Feel.h"
#include "overlays/Look.h"

namespace pe {
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
class Event;
}  // namespace pe

namespace bubbles {
class SkyBubbles;
}

class MainScreen : public pe::Scene, public pe::StateReporter {
public:
    // Tags of the menu items, which call_menu_img dispatches on.
    enum ItemTag : int { kSettings = 0, kPrivacy = 1, kRate = 2, kShare = 3, kSound = 4, kMusic = 5, kGrownUps = 6 };
    // The background's tag holds the state of the settings panel.
    enum PanelState : int { kPanelClosed = 0, kPanelOpen = 1 };

    static pe::Scene* createScene();

    void call_menu_img(pe::Ref* sender);
    void privacyCall(pe::Ref* sender);
    // The way into the grown-ups' corner, past the gate.
    void grownUpsCall(pe::Ref* sender);
    bool onTouchBegan(pe::Touch* touch, pe::Event* event);
    // Who a tap at `p` pokes (each answers with its own sound, a movement and
    // a laugh, at most once every 0.6 s): the girl, the boy, a jester, or no one.
    enum class Poked { None, Girl, Boy, Jester };
    Poked pokeAt(pe::Vec2 p);
    // The child under a touch of the children's picture, if any.
    std::optional<Child> childAt(pe::Vec2 at) const;
    // A tap on a child opens the look picker for that child.
    void tapChild(Child child);
    // Sky that no child, jester or button covers: a tap there blows a bubble.
    bool inOpenSky(pe::Vec2 at) const;
    const bubbles::SkyBubbles& skyBubbles() const { return *bubbles_; }

    void reportState(pe::trace::Object& state) const override;
    ~MainScreen() override;

private:
    MainScreen();
    void addIdleSprites();
    void addPanelMenu();
    void addPrivacyMenu();
    void addGrownUpsMenu();
    void listenForTouches();

    pe::MenuItemSprite* makeItem(const char* image, pe::Vec2 position, int tag);
    void toggleSettingsPanel();
    void openPanel();
    void closePanel();
    pe::MenuItemSprite*& panelItem(ItemTag tag);
    void pressSound();
    void pressMusic();
    // Shows the image of the switch's new state on both faces of the item.
    static void showSwitchImage(pe::MenuItemSprite* item, const char* format, bool on);

    pe::Size win_;
    pe::Sprite* background_ = nullptr;
    pe::Sprite* playSprite_ = nullptr;
    pe::Vec2 hiddenPoint_;
    pe::MenuItemSprite* soundButton_ = nullptr;
    pe::MenuItemSprite* settingsButton_ = nullptr;
    pe::MenuItemSprite* shareButton_ = nullptr;
    pe::MenuItemSprite* musicButton_ = nullptr;
    pe::MenuItemSprite* rateButton_ = nullptr;
    std::unique_ptr<CharacterFace> girl_, boy_;  // on the children's picture
    std::unique_ptr<CharacterFace> pair_;        // moves the children's picture
    pe::Sprite* children_ = nullptr;
    std::unique_ptr<feel::Poke> pokeGirl_, pokeBoy_;
    struct Jester {
        pe::Sprite* sprite;
        std::unique_ptr<CharacterFace> spring;  // its boing
        std::unique_ptr<feel::Poke> poke;
    };
    std::vector<Jester> jesters_;
    std::unique_ptr<bubbles::SkyBubbles> bubbles_;  // blown by taps in the sky
};

// Scene 2: a horizontal strip of the chain's activities; lifting the finger on
// one starts it, and the home button leads back to the main screen.
#pragma once

#include <vector>

#include "app/ActivityChain.h"
#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"
#include "engine/ui/Widget.h"

namespace pe {
class MenuItemSprite;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace pe

class LevelScreen : public pe::Layer, public pe::StateReporter {
public:
    static constexpr int kHomeTag = 0;

    static pe::Scene* createScene();

    // The entry buttons' handler: acts on the ended event only.
    void call_main_menu(pe::Ref* sender, pe::ui::TouchEventType type);
    // The home button's handler.
    void call_menu_img(pe::Ref* sender);

    void reportState(pe::trace::Object& state) const override;

private:
    LevelScreen();
    void addBackdrop();
    void addStrip();
    void addHomeButton();

    std::vector<pe::ui::Button*> entryButtons_;  // in the chain's order
    pe::ui::ListView* listView_ = nullptr;
    pe::MenuItemSprite* homeButton_ = nullptr;
    pe::Size win_;
};

// Scene 2: a horizontal strip of the activities it is handed (the chain's, in
// its order); lifting the finger on one starts it, and the home button leads
// back to the main screen.
#pragma once

#include <string>
#include <vector>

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

    // One entry of the strip: the scene it starts and its picture.
    struct Entry {
        int scene;
        std::string picture;
    };
    static pe::Scene* createScene(std::vector<Entry> entries);

    // The entry buttons' handler: acts on the ended event only.
    void call_main_menu(pe::Ref* sender, pe::ui::TouchEventType type);
    // The home button's handler.
    void call_menu_img(pe::Ref* sender);

    void reportState(pe::trace::Object& state) const override;

private:
    explicit LevelScreen(std::vector<Entry> entries);
    void addBackdrop();
    void addStrip();
    void addHomeButton();

    std::vector<Entry> entries_;                 // entry index = its button's tag
    std::vector<pe::ui::Button*> entryButtons_;  // in the entries' order
    pe::ui::ListView* listView_ = nullptr;
    pe::MenuItemSprite* homeButton_ = nullptr;
    pe::Size win_;
};

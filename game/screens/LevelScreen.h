// Scene 2: a horizontal strip of the activities it is handed (the chain's, in
// its order); lifting the finger on one starts it, and the home button leads
// back to the main screen. Signs that the strip goes on: a slide of a card
// and back when the screen has waited a moment untouched, and an arrow at
// each side that scrolls it a card (traced as "strip": op slide, op arrow).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"
#include "engine/ui/Widget.h"

namespace pe {
class EventListener;
class Menu;
class MenuItemSprite;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace pe

class LevelScreen : public pe::Layer, public pe::StateReporter {
public:
    static constexpr int kHomeTag = 0;
    // Once a visit, after kSlideWait seconds with no touch, the strip slides a
    // card towards its end and back, kSlideSeconds each way (never in calm mode).
    static constexpr float kSlideWait = 1.0f;
    static constexpr float kSlideSeconds = 0.45f;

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
    ~LevelScreen() override;

    // The arrows' handler: `step` cards towards the strip's end (+1) or start (-1).
    void scrollByCards(int step);
    // The strip runs the whole width of a window wider than the screen.
    void onWindowChanged() override;

private:
    explicit LevelScreen(std::vector<Entry> entries);
    void addBackdrop();
    void addStrip();
    void addHomeButton();
    void addArrows();
    void placeArrows();
    void listenForAFirstTouch();
    void slideOnce();
    void tick();

    std::vector<Entry> entries_;                 // entry index = its button's tag
    std::vector<pe::ui::Button*> entryButtons_;  // in the entries' order
    pe::ui::ListView* listView_ = nullptr;
    pe::MenuItemSprite* homeButton_ = nullptr;
    struct ArrowItem {
        pe::MenuItemSprite* item;
        int step;  // -1 towards the start, +1 towards the end
    };
    std::vector<ArrowItem> arrows_;
    pe::Menu* arrowsMenu_ = nullptr;
    pe::EventListener* touchWatch_ = nullptr;
    bool touched_ = false;      // a touch came: no slide this visit
    bool slidingBack_ = false;  // the slide's way out runs; its way back follows
    pe::Size win_;
};

// The wardrobe scenes: per category the player picks one of a column of
// thumbnails; the item flies onto the character, a praise voice plays, a
// sparkle bursts where it lands, and the choice is stored under the
// category's name after the row's key prefix (app/SceneRow.h) so that the
// next visit shows it again.
//
// How a wardrobe scene is made: describe it as a WardrobeLayout (its backdrop
// sprites, its categories with their worn and button positions, its list and
// navigation items, and the few switches in which the scenes differ) and
// derive a class that hands that layout to WardrobeScene. Every mechanism
// (category buttons and their pulse, the thumbnail column and its glide, the
// flying item and its in-flight lock, the delayed dressing and sparkle, the
// stored choice, navigation) lives here once.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/SceneRow.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/StateReport.h"
#include "engine/ui/Widget.h"
#include "overlays/CharacterFace.h"
#include "overlays/Feel.h"
#include "overlays/Photo.h"
#include "overlays/Sounds.h"

namespace pe {
class MenuItem;
class ParticleSystemQuad;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace pe

namespace hint {
class HintHand;
}

namespace wardrobe {

// A point computed from the window size W x H: (wx * W + dx, hy * H + dy).
struct Place {
    float wx = 0, dx = 0, hy = 0, dy = 0;
    pe::Vec2 at(pe::Size win) const { return {wx * win.width + dx, hy * win.height + dy}; }
};
// (x, y) in points from the bottom left.
constexpr Place fixedAt(float x, float y) { return {0, x, 0, y}; }
// (W/2 + dx, H/2 + dy).
constexpr Place fromCentre(float dx, float dy) { return {0.5f, dx, 0.5f, dy}; }

// A plain picture of the scene, created in table order.
struct SpriteSpec {
    const char* image;
    Place place;
    int z;
    bool character = false;  // the character: what the camera's photos are framed on (with what it wears)
    bool carriesOn = false;  // its bottom row goes on down to the screen's bottom (a bust)
};

// One category: its name names its images ("%s_btn.png", "%s_thumb_%d.png",
// "%s_%d.png") and, after the row's key prefix, its key in the store.
struct CategorySpec {
    const char* name;
    Place worn;        // where the worn item stands
    int wornZ;
    Place button;      // the category button
    Place list;        // lower left corner of the thumbnail column while this category is shown
    float listMargin;  // gap between thumbnails while this category is shown, points
    bool pulses;       // choosing this category starts its button's pulse
    bool onLids = false;  // worn on the upper lids: it closes with the eyes (lashes)
};

// The thumbnail column as it is set up on arrival.
struct ListSpec {
    pe::Size size;  // viewport, points
    Place place;    // lower left corner
    float margin;   // gap between thumbnails, points
};

// When the praise voice plays.
enum class PraiseAt {
    Dressing,  // 0.25 s after the choice, with the new worn picture
    Tap,       // at once, right after the tap sound
};

struct WardrobeLayout {
    std::span<const SpriteSpec> backdrop;       // background, character, panels
    std::span<const CategorySpec> categories;
    int thumbnails;                             // items per category, numbered 1..thumbnails
    ListSpec list;
    int flyingZ;                                // z of the flying item
    int menuZ;                                  // z of the navigation menu
    PraiseAt praise;
    bool layoutListBeforePlacing;               // on a category change, lay the column out before moving it
    const char* face = nullptr;                 // the character's face in the pack (over the character's picture)
    const Reaction* dressed = nullptr;          // how the character takes a new item, as it is worn
    const char* giggle = nullptr;               // the character's answer to a tap on it (null: none)
};

// Seconds the chosen item takes to fly onto the character; touches of the
// category buttons and thumbnails are ignored meanwhile.
inline constexpr float kFlightSeconds = 0.25f;
// Seconds the thumbnail column takes to glide to its first thumbnail.
inline constexpr float kGlideSeconds = 5.0f;

class WardrobeScene : public pe::Layer, public pe::StateReporter, public photo::Subject {
public:
    using TouchEventType = pe::ui::TouchEventType;

    // Category buttons: every event stops every pulse; a release on the
    // button (no choice in flight) shows that category.
    void call_main_menu(pe::Ref* sender, TouchEventType type);
    // Thumbnails: a release on one (no choice in flight) chooses its item.
    void call_thumb(pe::Ref* sender, TouchEventType type);
    // Navigation items, by navigation tag.
    void call_menu_img(pe::Ref* sender);
    // 0.25 s after a choice: the worn item shows the chosen picture (and,
    // where the voice comes with it, a praise voice plays).
    void SetDelayScales();
    // 0.25 s after a choice: the sparkle bursts at the worn item.
    void SetDelayParticles();

    void reportState(pe::trace::Object& state) const override;

    int getCurrentCategory() const { return currentCategory_; }
    // Its number, from the row it was made for.
    int sceneNumber() const { return row_.number; }
    int getChosenItem() const { return chosenItem_; }
    const WardrobeLayout& sceneLayout() const { return layout_; }
    // The character with what it wears: what the camera's photos are framed on.
    std::vector<pe::Node*> photoSubject() const override;
    bool isChoiceInFlight() const;

protected:
    explicit WardrobeScene(const WardrobeLayout& layout);
    ~WardrobeScene() override;
    // A new scene holding one instance of T set up for `row` (none when
    // set-up fails).
    template <class T>
    static pe::Scene* createSceneOf(const scenes::SceneRow& row) {
        auto* scene = pe::Scene::create();
        auto* layer = new T();
        if (layer->init(row)) {
            scene->addChild(pe::autoreleased(layer));
        } else {
            delete layer;
        }
        return scene;
    }

private:
    bool init(const scenes::SceneRow& row);
    void addBackdrop();
    void addCategoryButtons();
    void addThumbnailList();
    void addWornItems();
    void addFlyingItemAndSparkle();
    void addNavigation();
    void addCamera();
    void bringCharacterToLife();
    // The hand taps the pulsing category button for a child who does nothing.
    void offerHelp();
    // Once every category has been chosen on this visit and the last
    // sparkle has played, the item that leads on bounces until pressed.
    void nudgeWhenAllDressed();

    void startPulse(pe::Node* button);
    void stopAllPulses();
    void showCategoryList(const CategorySpec& category);
    void glideListToTop();
    void loadThumbnails(int category);
    void flyChosenItem(pe::Node* thumbnail);

    const CategorySpec& category(int k) const { return layout_.categories[k]; }
    std::string wornImage(int category, int item) const;

    const WardrobeLayout& layout_;
    scenes::SceneRow row_;  // its number and where its previous and next items lead
    pe::Size win_;
    int chosenItem_ = 0;       // 0-based index of the thumbnail last chosen
    int currentCategory_ = 0;
    std::vector<pe::ui::Button*> categoryButtons_;
    std::vector<pe::ui::Button*> thumbnails_;
    std::vector<pe::Sprite*> wornItems_;
    pe::Sprite* character_ = nullptr;
    pe::ui::ListView* list_ = nullptr;
    pe::Sprite* flyingItem_ = nullptr;
    pe::ParticleSystemQuad* sparkle_ = nullptr;
    std::vector<pe::MenuItem*> navItems_;  // in the layout's order
    std::vector<bool> chosenThisVisit_;    // by category
    bool nudged_ = false;
    std::unique_ptr<CharacterFace> life_;  // the character's face and motions
    std::unique_ptr<feel::Poke> poke_;     // a tap on the character: a giggle
    std::unique_ptr<hint::HintHand> hint_;

    friend pe::Scene* makeWardrobe(const WardrobeLayout& layout, const scenes::SceneRow& row);
};

// The choices a wardrobe of `layout` stores: one per category, items 1..thumbnails.
std::vector<scenes::StoredChoice> choicesOf(const WardrobeLayout& layout);
template <const WardrobeLayout& (*Layout)()>
std::vector<scenes::StoredChoice> storedChoices() {
    return choicesOf(Layout());
}

// A new scene holding a wardrobe of `layout` set up for `row`, with no class of its own.
pe::Scene* makeWardrobe(const WardrobeLayout& layout, const scenes::SceneRow& row);
template <const WardrobeLayout& (*Layout)()>
pe::Scene* wardrobeScene(const scenes::SceneRow& row) {
    return makeWardrobe(Layout(), row);
}

// The chain row's making of a wardrobe: a variant made from a layout alone
// (the layout's function and the play of the wardrobe whose categories it
// shows), or a class with its own createScene() and layout().
template <const WardrobeLayout& (*Layout)(), autoplay::Play (*PlayOf)()>
inline constexpr activities::Making wardrobeActivity{&wardrobeScene<Layout>, PlayOf, &storedChoices<Layout>};
template <class T, autoplay::Play (*PlayOf)()>
inline constexpr activities::Making wardrobeClass{&T::createScene, PlayOf, &storedChoices<&T::layout>};

}  // namespace wardrobe

/*
 * Runs a wardrobe scene from a WardrobeLayout: init builds the nodes in a fixed order, and touch
 * callbacks drive them afterwards. A category button changes currentCategory_ and reloads the
 * column; a thumbnail sets chosenItem_, starts the flight and stores the choice. Two delayed
 * callbacks then dress the character and fire the sparkle, reading those same two members when
 * they run. The flying item's running action serves as the lock that keeps touches from changing
 * them in between.
 */
#include "wardrobe/WardrobeScene.h"

#include <algorithm>
#include <cstdio>

#include "app/GameController.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "overlays/CameraButton.h"
#include "overlays/HintHand.h"
#include "overlays/Look.h"
#include "overlays/Nudge.h"

namespace wardrobe {
namespace {

// Where a navigation item stands.
Place navPlace(const activities::NavItem& n) { return {n.fw, n.dx, n.fh, n.dy}; }

constexpr int kCategoryButtonZ = 5;
constexpr int kSparkleZ = 10000;
constexpr float kListGlobalZ = 200;  // the column draws above everything else
constexpr uint8_t kPressedOpacity = 200;
constexpr const char* kTapSound = "tap.wav";
constexpr const char* kSparkleFile = "toolComplete.plist";
// The camera button: on the left above mid-height, beside every character
// and clear of the thumbnail column and the category buttons.
constexpr Place kCameraPlace = {0, 65, 0.5f, 190};
// Navigation tags (the items that lead on).
constexpr int kNavActivities = 0, kNavNext = 2;

GameController* game() { return GameController::getInstance(); }

// The format must take a string and then an int, in that order; it is passed as a variable, so a
// mismatch is easily missed. snprintf cuts the result at 255 characters and always terminates it.
std::string formatName(const char* format, const char* name, int n) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, name, n);
    return buffer;
}

std::string buttonImage(const char* name) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s_btn.png", name);
    return buffer;
}

// Items count from 1 here: ("cap", 3) gives "cap_thumb_3.png". Callers holding a 0-based index add
// 1.
std::string thumbnailImage(const char* name, int item) { return formatName("%s_thumb_%d.png", name, item); }

// kPraiseVoices needs an entry for every index getRandom(0, 8) can return, so change the bounds
// together with the table.
void playPraiseVoice() { game()->playSFX(kPraiseVoices[GameController::getRandom(0, 8)]); }

}  // namespace

// Only a reference is kept, so the layout must outlive the scene.
WardrobeScene::WardrobeScene(const WardrobeLayout& layout) : layout_(layout) {}

// Defined here because the header only forward-declares HintHand, and unique_ptr needs the full
// type to delete it. Members are destroyed in reverse order, so poke_ goes before life_, whose raw
// pointer it was given.
WardrobeScene::~WardrobeScene() = default;

// The order of the steps counts: the camera and the face need character_ and wornItems_, and the
// pulse needs the buttons. The layout must have at least one category, since front() and
// category(0) are used unchecked. The first button pulses on arrival whatever its pulses flag
// says.
bool WardrobeScene::init(const scenes::SceneRow& row) {
    row_ = row;
    win_ = pe::Director::getInstance()->getWinSize();
    chosenItem_ = 0;
    currentCategory_ = 0;
    addBackdrop();
    addCategoryButtons();
    startPulse(categoryButtons_.front());
    addThumbnailList();
    addWornItems();
    addFlyingItemAndSparkle();
    addNavigation();
    addCamera();
    bringCharacterToLife();
    offerHelp();
    chosenThisVisit_.assign(layout_.categories.size(), false);
    return true;
}

std::string WardrobeScene::wornImage(int k, int item) const { return formatName("%s_%d.png", category(k).name, item); }

// --- set-up ---------------------------------------------------------------

void WardrobeScene::addBackdrop() {
    for (const SpriteSpec& s : layout_.backdrop) {
        auto* sprite = pe::Sprite::create(s.image);
        sprite->setPosition(s.place.at(win_));
        // Compares addresses, not contents: s refers to the element inside the span, so this is
        // true for the first entry alone.
        sprite->setBackdrop(&s == &layout_.backdrop.front());  // the background comes first
        sprite->setStill(true);
        sprite->setCarriesOnDown(s.carriesOn);
        addChild(sprite, s.z);
        if (s.character) character_ = sprite;
    }
}

void WardrobeScene::addCategoryButtons() {
    for (size_t k = 0; k < layout_.categories.size(); ++k) {
        const std::string image = buttonImage(category(k).name);
        auto* button = pe::ui::Button::create(image, image);
        button->setPosition(category(k).button.at(win_));
        // The tag is the category index that call_main_menu reads back.
        button->setTag(static_cast<int>(k));
        button->addTouchEventListener([this](pe::Ref* sender, TouchEventType type) { call_main_menu(sender, type); });
        button->setStill(true);
        addChild(button, kCategoryButtonZ);
        categoryButtons_.push_back(button);
    }
}

void WardrobeScene::addThumbnailList() {
    list_ = pe::ui::ListView::create();
    list_->setContentSize(layout_.list.size);
    list_->setPosition(layout_.list.place.at(win_));
    list_->setScrollBarWidth(4);
    list_->setScrollBarPositionFromCorner({20, 20});
    list_->setScrollBarColor({255, 0, 255});
    list_->setGlobalZOrder(kListGlobalZ);
    list_->setBounceEnabled(true);
    list_->setTouchEnabled(true);
    list_->setItemsMargin(layout_.list.margin);
    list_->setPadding(30, 0, 30, 0);
    list_->setScrollBarEnabled(false);
    list_->setDirection(pe::ui::ListView::Direction::VERTICAL);
    addChild(list_);

    // These buttons are made once and reused for each category; loadThumbnails only swaps their
    // pictures. Tags count from 0 and pictures from 1, so tag 0 shows "..._thumb_1.png".
    for (int i = 0; i < layout_.thumbnails; ++i) {
        const std::string image = thumbnailImage(category(0).name, i + 1);
        auto* thumb = pe::ui::Button::create(image, image);
        thumb->setTag(i);
        thumb->addTouchEventListener([this](pe::Ref* sender, TouchEventType type) { call_thumb(sender, type); });
        list_->pushBackCustomItem(thumb);
        thumbnails_.push_back(thumb);
    }
    // Lay out first: glideListToTop reads the inner container's size, which must already take in
    // the new thumbnails.
    list_->forceDoLayout();
    glideListToTop();
}

void WardrobeScene::addWornItems() {
    for (size_t k = 0; k < layout_.categories.size(); ++k) {
        // The stored number counts from 1, as call_thumb writes it, so it goes into the image name
        // unchanged. wornItems_ ends up in category order, which lets currentCategory_ index it.
        const int stored = game()->getChoiceForKey(row_.key(category(k).name).c_str(), layout_.thumbnails);
        auto* worn = pe::Sprite::create(wornImage(static_cast<int>(k), stored));
        worn->setPosition(category(k).worn.at(win_));
        worn->setStill(true);  // changes only when the child picks another
        addChild(worn, category(k).wornZ);
        wornItems_.push_back(worn);
    }
}

void WardrobeScene::addFlyingItemAndSparkle() {
    flyingItem_ = pe::Sprite::create(wornImage(currentCategory_, chosenItem_ + 1));
    // Scale 0 means "not flying": it hides the item, and the face's watch callback tests for it.
    // The picture given here is replaced before the first flight.
    flyingItem_->setScale(0);
    addChild(flyingItem_, layout_.flyingZ);

    sparkle_ = pe::ParticleSystemQuad::create(kSparkleFile);
    sparkle_->setPosition(win_.width / 2, win_.height / 2);
    addChild(sparkle_, kSparkleZ);
    // Keeps the sparkle quiet on arrival; SetDelayParticles restarts it.
    sparkle_->stopSystem();
}

void WardrobeScene::addNavigation() {
    std::vector<pe::MenuItem*> items;
    for (const activities::NavItem& nav : activities::kNavItems) {
        // An item that leads nowhere from this row is not created, so navItems_ may lack some
        // tags.
        if (activities::navigationTarget(row_, nav.tag) == activities::kNone) continue;
        auto* pressed = pe::Sprite::create(nav.image);
        pressed->setOpacity(kPressedOpacity);
        auto* item = pe::MenuItemSprite::create(pe::Sprite::create(nav.image), pressed,
                                                [this](pe::Ref* sender) { call_menu_img(sender); });
        item->setPosition(navPlace(nav).at(win_));
        item->setTag(nav.tag);
        items.push_back(item);
    }
    auto* menu = pe::Menu::createWithArray(items);
    // With the menu at the origin, the items' own positions are the scene positions computed from
    // the table.
    menu->setPosition(0, 0);
    menu->setStill(true);
    addChild(menu, layout_.menuZ);
    navItems_ = items;
}

std::vector<pe::Node*> WardrobeScene::photoSubject() const {
    std::vector<pe::Node*> subject(wornItems_.begin(), wornItems_.end());
    subject.push_back(character_);
    return subject;
}

void WardrobeScene::addCamera() {
    CameraButton* camera = CameraButton::addTo(this, kCameraPlace.at(win_), photoSubject());
    if (character_) camera->keepClearOf(character_->getBoundingBox(), win_);
}

// Counts choices made on this visit only; those loaded from the store do not mark a category. The
// "next" item is preferred and the activities item is the fallback. With neither present, nudged_
// stays false and nothing bounces.
void WardrobeScene::nudgeWhenAllDressed() {
    chosenThisVisit_[currentCategory_] = true;
    if (nudged_ || std::find(chosenThisVisit_.begin(), chosenThisVisit_.end(), false) != chosenThisVisit_.end())
        return;
    auto leadsOn = [this](int tag) -> pe::MenuItem* {
        for (pe::MenuItem* item : navItems_)
            if (item->getTag() == tag) return item;
        return nullptr;
    };
    pe::MenuItem* item = leadsOn(kNavNext);
    if (!item) item = leadsOn(kNavActivities);
    if (!item) return;
    nudged_ = true;
    // Waits for the flight and then the sparkle: a duration of 1 s gives 1.25 s. The max keeps a
    // negative duration from cutting the wait below the flight time.
    nudge::startNudge(item, item->getPosition(), kFlightSeconds + std::max(0.0f, sparkle_->getDuration()));
}

void WardrobeScene::offerHelp() {
    hint_ = std::make_unique<hint::HintHand>(this, [this]() -> std::optional<hint::Gesture> {
        // A running action is taken to mean a pulse, so category buttons should run no other kind.
        // While none pulses, as after choosing the boy's "pent", no gesture is offered.
        for (pe::ui::Button* button : categoryButtons_) {
            if (button->getNumberOfRunningActions() == 0) continue;  // not pulsing
            const pe::Vec2 at = button->getWorldPosition();
            return hint::Gesture{at + pe::Vec2{90, 120}, at, false};
        }
        return std::nullopt;
    });
}

// --- the column and the pulse -------------------------------------------------

void WardrobeScene::startPulse(pe::Node* button) {
    // One cycle lasts 4 s: 2 s of rest, 1 s shrinking to 0.9 and 1 s growing back. It repeats
    // until stopAllPulses.
    button->runAction(pe::RepeatForever::create(pe::Sequence::create({
        pe::DelayTime::create(2),
        pe::ScaleTo::create(1, 0.9f),
        pe::ScaleTo::create(1, 1.0f),
    })));
}

void WardrobeScene::stopAllPulses() {
    for (auto* button : categoryButtons_) button->stopAllActions();
}

// The inner container starts a whole column beyond the top and glides down
// until the first thumbnail stands at the top of the viewport.
void WardrobeScene::glideListToTop() {
    pe::Node* inner = list_->getInnerContainer();
    const pe::Size listSize = list_->getContentSize();
    const pe::Size innerSize = inner->getContentSize();
    // A viewport 470 high over a column 2000 high gives y = 1530. Every call starts again from
    // there, so a category change replays the glide.
    inner->setPosition(listSize.width - innerSize.width, innerSize.height - listSize.height);
    list_->scrollToTop(kGlideSeconds, true);
}

// The margin is set first so that the layout uses the new gap whichever side of the move it runs
// on. The glide comes last because it measures the finished layout.
void WardrobeScene::showCategoryList(const CategorySpec& c) {
    list_->setItemsMargin(c.listMargin);
    if (layout_.layoutListBeforePlacing) list_->forceDoLayout();
    list_->setPosition(c.list.at(win_));
    if (!layout_.layoutListBeforePlacing) list_->forceDoLayout();
    glideListToTop();
}

void WardrobeScene::loadThumbnails(int k) {
    for (size_t i = 0; i < thumbnails_.size(); ++i) {
        const std::string image = thumbnailImage(category(k).name, static_cast<int>(i) + 1);
        thumbnails_[i]->loadTextures(image, image);
    }
}

// --- touches ----------------------------------------------------------------

bool WardrobeScene::isChoiceInFlight() const { return flyingItem_->getNumberOfRunningActions() > 0; }

void WardrobeScene::call_main_menu(pe::Ref* sender, TouchEventType type) {
    // Comes before the checks, so a mere press, a cancelled touch or a touch during a flight also
    // ends the pulse.
    stopAllPulses();
    if (type != TouchEventType::ENDED || isChoiceInFlight()) return;

    const int k = static_cast<pe::Node*>(sender)->getTag();
    if (k < 0 || k >= static_cast<int>(categoryButtons_.size())) return;
    currentCategory_ = k;
    game()->playSFX(kTapSound);
    if (category(k).pulses) startPulse(categoryButtons_[k]);
    showCategoryList(category(k));
    loadThumbnails(k);
}

// The choice is stored at once, before the worn picture changes, so leaving during the flight
// still keeps it. chosenItem_ counts from 0 and the stored number from 1: the thumbnail with tag 2
// is stored as 3.
void WardrobeScene::call_thumb(pe::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || isChoiceInFlight()) return;

    auto* thumb = static_cast<pe::Node*>(sender);
    chosenItem_ = thumb->getTag();
    game()->playSFX(kTapSound);
    if (layout_.praise == PraiseAt::Tap) playPraiseVoice();

    flyChosenItem(thumb);
    game()->playFeel(sounds::kWhoosh);
    // The delay equals the flight time, so the new picture appears as the flying item arrives. The
    // callback takes no arguments; it reads currentCategory_ and chosenItem_ when it fires.
    wornItems_[currentCategory_]->runAction(pe::Sequence::create({
        pe::DelayTime::create(kFlightSeconds),
        pe::CallFunc::create([this] { SetDelayScales(); }),
    }));
    sparkle_->runAction(pe::Sequence::create({
        pe::DelayTime::create(kFlightSeconds),
        pe::CallFunc::create([this] { SetDelayParticles(); }),
    }));
    game()->setIntegerForKey(row_.key(category(currentCategory_).name).c_str(), chosenItem_ + 1);
    nudgeWhenAllDressed();
}

// The item grows from 0 to full size while it moves, and the closing ScaleTo of zero length hides
// it again for the next flight. The start is the thumbnail's world position because its own
// position is relative to the scrolling container.
void WardrobeScene::flyChosenItem(pe::Node* thumbnail) {
    flyingItem_->setTexture(wornImage(currentCategory_, chosenItem_ + 1));
    flyingItem_->setPosition(thumbnail->getWorldPosition());
    flyingItem_->runAction(pe::Sequence::create({
        pe::Spawn::create({
            pe::ScaleTo::create(kFlightSeconds, 1.0f),
            pe::MoveTo::create(kFlightSeconds, category(currentCategory_).worn.at(win_)),
        }),
        pe::ScaleTo::create(0, 0),
    }));
}

void WardrobeScene::SetDelayScales() {
    if (layout_.praise == PraiseAt::Dressing) playPraiseVoice();
    wornItems_[currentCategory_]->setTexture(wornImage(currentCategory_, chosenItem_ + 1));
    // life_ exists only when the layout names a face and the backdrop has a character; scenes
    // without them skip the reaction.
    if (life_ && layout_.dressed) life_->react(*layout_.dressed);
}

void WardrobeScene::SetDelayParticles() {
    // One sparkle serves all categories, so it is moved to the worn item before each restart.
    sparkle_->setPosition(wornItems_[currentCategory_]->getPosition());
    sparkle_->resetSystem();
    game()->playFeel(sounds::kSparkle);
}

void WardrobeScene::call_menu_img(pe::Ref* sender) {
    const int tag = static_cast<pe::Node*>(sender)->getTag();
    for (const activities::NavItem& nav : activities::kNavItems) {
        if (nav.tag != tag) continue;
        const int target = activities::navigationTarget(row_, nav.tag);
        if (target == activities::kNone) return;
        // Passes the position from the table, since a bouncing item may be away from its resting
        // place when pressed.
        nudge::stopNudge(static_cast<pe::Node*>(sender), navPlace(nav).at(win_));
        game()->playSFX(kTapSound);
        game()->createScene(target, 0, 0);
        return;
    }
}

// --- state ------------------------------------------------------------------

// The character wears its face over its picture, watches the chosen item fly
// to it and moves with what it wears.
void WardrobeScene::bringCharacterToLife() {
    // Without a face name or a character this leaves life_ and poke_ null, and the giggle goes
    // too.
    if (!layout_.face || !character_) return;
    life_ = std::make_unique<CharacterFace>(this, character_, layout_.face);
    for (size_t k = 0; k < wornItems_.size(); ++k) {
        if (category(k).onLids) life_->foldWithLids(wornItems_[k]);
        else life_->carry(wornItems_[k]);
    }
    life_->watch([this]() -> std::optional<pe::Vec2> {
        // No point is returned between flights, so there is something to watch only while the item
        // has a size.
        if (!flyingItem_ || flyingItem_->getScaleX() == 0) return std::nullopt;
        return flyingItem_->getWorldPosition();
    });
    if (!layout_.giggle) return;
    poke_ = std::make_unique<feel::Poke>(life_.get(), layout_.giggle, reactions::kPoked);
    // Only looks: the touch goes on to whatever else it lands on.
    auto* taps = pe::EventListenerTouchOneByOne::create();
    taps->onTouchBegan = [this](pe::Touch* t, pe::Event*) {
        // The bounding box is in this layer's coordinates, so the touch is converted to them
        // before the test.
        if (character_->getBoundingBox().containsPoint(convertToNodeSpace(t->getLocation())))
            poke_->poke(pe::Director::getInstance()->getTotalTime());
        return false;
    };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(taps, this);
}

// "chosen" is the 0-based index, while the picture names under "worn" carry 1-based numbers:
// chosen 2 goes with "..._3.png".
void WardrobeScene::reportState(pe::trace::Object& state) const {
    state["category"] = currentCategory_;
    state["categoryName"] = category(currentCategory_).name;
    state["chosen"] = chosenItem_;
    state["inFlight"] = isChoiceInFlight();
    pe::trace::Object worn = pe::trace::Object::object();
    for (size_t k = 0; k < wornItems_.size(); ++k) worn[category(k).name] = wornItems_[k]->getImageName();
    state["worn"] = worn;
    if (life_) state["face"] = life_->showingName();
    Looks::instance().reportState(state);
}

// Does what createSceneOf does, for a layout without a class of its own; it is a friend because
// the constructor and init are not public. If init fails, the layer is deleted and an empty scene
// is returned.
pe::Scene* makeWardrobe(const WardrobeLayout& layout, const scenes::SceneRow& row) {
    auto* scene = pe::Scene::create();
    auto* layer = new WardrobeScene(layout);
    if (layer->init(row)) scene->addChild(pe::autoreleased(layer));
    else delete layer;
    return scene;
}

// Names are given without the row's key prefix. The girl's dressing layout yields five entries,
// the first being "cap" with 10 items.
std::vector<scenes::StoredChoice> choicesOf(const WardrobeLayout& layout) {
    std::vector<scenes::StoredChoice> out;
    for (const CategorySpec& c : layout.categories) out.push_back({c.name, layout.thumbnails});
    return out;
}

}  // namespace wardrobe

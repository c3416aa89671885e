#include "screens/MainScreen.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "app/SceneRow.h"
#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Share.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/host/Language.h"
#include "overlays/CornerWords.h"
#include "overlays/FaceArt.h"
#include "overlays/Goodnight.h"
#include "overlays/GrownUpsCorner.h"
#include "overlays/Look.h"
#include "overlays/LookPicker.h"
#include "overlays/ParentalGate.h"
#include "overlays/SkyBubbles.h"
#include "overlays/Sounds.h"
#include "platform/Extras.h"

namespace {

using pe::Vec2;

// A point given in parts of the window size plus design points:
// (fw * W + dx, fh * H + dy).
struct WinPoint {
    // The title's {0.5, -50, 1, -150} in a window of 1000 by 2000 gives (450, 1850): 50 left of
    // the middle and 150 below the top.
    float fw, dx, fh, dy;
    Vec2 in(pe::Size win) const { return {fw * win.width + dx, fh * win.height + dy}; }
};

// One step of an idle loop. Moves go to the start position plus `offset`.
enum class Idle { MoveTo, RotateTo, RotateBy, JumpInPlace };
// Moves read `offset`, turns read `degrees` and the jump reads `height`; the other fields keep
// their defaults. The tables fill the fields by position, so their order matters.
struct IdleStep {
    Idle kind;
    float seconds;
    Vec2 offset{};
    float degrees = 0;
    float height = 0;
};

// The first move covers 50 points from the start, but after that each one covers 100, from one
// side to the other, in the same 4 seconds.
constexpr IdleStep kPlaySway[] = {{Idle::MoveTo, 4, {50, 0}}, {Idle::MoveTo, 4, {-50, 0}}};
constexpr IdleStep kCharactersSway[] = {
    {Idle::MoveTo, 6, {30, 0}}, {Idle::MoveTo, 6, {-30, 0}}, {Idle::MoveTo, 6, {0, 0}}};
// The two jokers turn in opposite directions at the same pace, so they mirror each other.
constexpr IdleStep kLeftJokerRock[] = {{Idle::RotateTo, 1, {}, 10}, {Idle::RotateTo, 1, {}, -10}};
constexpr IdleStep kRightJokerRock[] = {{Idle::RotateTo, 1, {}, -10}, {Idle::RotateTo, 1, {}, 10}};
// The relative turns add up to zero (-5 + 10 - 5), so the title ends each 5-second round at its
// starting angle. Any other sum would make it tilt further with every round.
constexpr IdleStep kTitleHop[] = {{Idle::JumpInPlace, 2, {}, 0, 20},
                                  {Idle::RotateBy, 1, {}, -5},
                                  {Idle::RotateBy, 1, {}, 10},
                                  {Idle::RotateBy, 1, {}, -5}};
constexpr IdleStep kSettingsBob[] = {{Idle::MoveTo, 4, {0, -25}}, {Idle::MoveTo, 4, {0, 25}}};

// The play sprite flips through its frames once per sway.
const std::vector<std::string> kPlayFrames = {"play_1.png", "play_2.png"};
constexpr float kPlayFrameSeconds = 0.3f;

// The anchor is also the point a sprite turns about: the jokers' {0.5, 0.1} makes them rock from
// near their feet rather than around the middle.
struct TitleSprite {
    const char* image;
    WinPoint position;
    Vec2 anchor;
    int z;
    std::span<const IdleStep> idle;  // repeated forever; empty: still
    bool animated = false;           // also flips through kPlayFrames
};

// In the order of adding: later ones draw above earlier ones at equal z.
constexpr size_t kBackgroundRow = 0, kPlayRow = 1, kChildrenRow = 2;
constexpr size_t kJesterRows[] = {3, 4};
constexpr const char* kGirlFace = "title_girl_dress";
constexpr const char* kBoyFace = "title_boy_dress";
// The first two rows are picked out by kBackgroundRow and kPlayRow, so moving or inserting rows
// there means changing those constants too.
const TitleSprite kTitleSprites[] = {
    {"play_screen.png", {0.5f, 0, 0.5f, 0}, {0.5f, 0.5f}, 0, {}},
    {"play_1.png", {0, 150, 0, 250}, {0.5f, 0.5f}, 10, kPlaySway, true},
    {"girl-&-boy.png", {0.5f, 80, 0.5f, 0}, {0.5f, 0.5f}, 1, kCharactersSway},
    {"joker_1.png", {0.2f, 0, 0.3f, 0}, {0.5f, 0.1f}, 0, kLeftJokerRock},
    {"joker_1.png", {0.8f, 0, 0.3f, 0}, {0.5f, 0.1f}, 0, kRightJokerRock},
    {"name.png", {0.5f, -50, 1, -150}, {0.5f, 0.5f}, 0, kTitleHop},
};

constexpr const char* kSettingsImage = "setting_btn1.png";
constexpr WinPoint kSettingsHome = {1, -100, 0.5f, -330};
// A height of twice the window's, at the same x as the open panel, so the buttons travel straight
// up and down.
constexpr WinPoint kHiddenPoint = {1, -100, 2, 0};  // above the top edge

constexpr const char* kSoundImageFormat = "sound_%d.png";
constexpr const char* kMusicImageFormat = "music_%d.png";

// The panel's buttons in the menu's order. For the two switches the image is
// a format of the switch's state (0 off, 1 on).
struct PanelButton {
    MainScreen::ItemTag tag;
    const char* image;
    WinPoint open;
};
// The open places are 140 points apart in one column. With a window height of 2000, rate is at
// 860, share at 1000, sound at 1140 and music at 1280, above the settings button's home at 670.
constexpr PanelButton kPanelButtons[] = {
    {MainScreen::kShare, "share_btn.png", {1, -100, 0.5f, 0}},
    {MainScreen::kSound, kSoundImageFormat, {1, -100, 0.5f, 140}},
    {MainScreen::kMusic, kMusicImageFormat, {1, -100, 0.5f, 280}},
    {MainScreen::kRate, "rate_btn.png", {1, -100, 0.5f, -140}},
};
// Opening takes 1.5 seconds in all, the slide and then the settling hops; closing takes just the
// slide.
constexpr float kPanelSlideSeconds = 0.5f;
constexpr float kPanelSettleSeconds = 1.0f;
constexpr float kPanelSettleHeight = 10;
constexpr int kPanelSettleJumps = 2;

constexpr uint8_t kPressedOpacity = 200;

constexpr const char* kTapSound = "tap.wav";

// A child on the title answers a tap on its head and shoulders: a box this
// big, its top this far above the eyes.
constexpr pe::Size kChildTarget{130, 190};
constexpr float kChildTargetAboveEyes = 70;
constexpr const char* kMusicFile = "BgM.mp3";

constexpr const char* kPrivacyText = "Privacy Policy";
constexpr const char* kPrivacyFont = "fonts/Marker Felt.ttf";
constexpr float kPrivacyFontSize = 20;
constexpr pe::Size kPrivacyBox = {135, 70};
constexpr WinPoint kPrivacyPosition = {1, -65, 1, -20};
// The corner's way in: words, as the privacy label's, in the bottom right
// corner under the settings button, where no child's target lies.
constexpr pe::Size kGrownUpsBox = {160, 50};
constexpr WinPoint kGrownUpsPosition = {1, -80, 0, 30};
// The sky, where a tap that meets nothing else blows a bubble: above the
// meadow's highest hill.
constexpr WinPoint kSkyFrom = {0, 0, 0.5f, -110};

// What the sound and music buttons do, by the switches before the press
// ([effects][music], 0 off, 1 on). Steps run in order; End fills the rest.
enum class SwitchStep { End, EffectsOn, EffectsOff, MusicOn, MusicOff, StopSounds, TapSound, StartMusic };
using SwitchSteps = std::array<SwitchStep, 4>;
using S = SwitchStep;
// Switching the effects off stops all sounds, so when the music was on it is started again
// afterwards. The music switch keeps its value in all four cases.
constexpr SwitchSteps kSoundPress[2][2] = {
    /* effects off */ {{S::EffectsOn, S::TapSound}, {S::EffectsOn, S::TapSound}},
    /* effects on  */ {{S::EffectsOff, S::StopSounds}, {S::EffectsOff, S::StopSounds, S::MusicOn, S::StartMusic}},
};
// The effects switch is only ever set to the value it already had, so a music press leaves it
// unchanged. Where music starts, the tap is played first.
constexpr SwitchSteps kMusicPress[2][2] = {
    // With the effects off the music cannot be switched on.
    /* effects off */ {{S::StopSounds, S::EffectsOff}, {S::StopSounds, S::EffectsOff, S::MusicOff}},
    /* effects on  */ {{S::EffectsOn, S::TapSound, S::MusicOn, S::StartMusic},
                       {S::StopSounds, S::MusicOff, S::EffectsOn, S::TapSound}},
};

// Carries out the steps from left to right. End is the first enumerator and so has the value 0,
// which is what the unlisted places of a row hold; it must stay first. A row with all four places
// used simply runs out.
void runSwitchSteps(const SwitchSteps& steps) {
    GameController* gc = GameController::getInstance();
    for (SwitchStep s : steps) {
        switch (s) {
            case S::End: return;
            case S::EffectsOn: gc->setSFXEnabled(true); break;
            case S::EffectsOff: gc->setSFXEnabled(false); break;
            case S::MusicOn: gc->setBGMEnabled(true); break;
            case S::MusicOff: gc->setBGMEnabled(false); break;
            case S::StopSounds: gc->stopSounds(); break;
            case S::TapSound: gc->playSFX(kTapSound); break;
            case S::StartMusic: gc->playBGM(kMusicFile, true); break;
        }
    }
}

std::string switchImage(const char* format, bool on) {
    char name[64];
    // For example, "sound_%d.png" with the switch on gives "sound_1.png".
    std::snprintf(name, sizeof name, format, on ? 1 : 0);
    return name;
}

// Moves go to a fixed point, start plus offset, and not by a distance, so repeated rounds cannot
// drift away from the start. The jump travels nowhere and hops once to its height.
pe::FiniteTimeAction* idleStepAction(const IdleStep& s, Vec2 start) {
    switch (s.kind) {
        case Idle::MoveTo: return pe::MoveTo::create(s.seconds, start + s.offset);
        case Idle::RotateTo: return pe::RotateTo::create(s.seconds, s.degrees);
        case Idle::RotateBy: return pe::RotateBy::create(s.seconds, s.degrees);
        case Idle::JumpInPlace: return pe::JumpBy::create(s.seconds, {0, 0}, s.height, 1);
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

// The steps one after another, targets taken from `start` once, forever.
pe::Action* idleLoop(std::span<const IdleStep> steps, Vec2 start, bool animated) {
    std::vector<pe::FiniteTimeAction*> parts;
    for (const IdleStep& s : steps) parts.push_back(idleStepAction(s, start));
    pe::ActionInterval* cycle = pe::Sequence::create(parts);
    // The frames run alongside the moves: two of 0.3 seconds take 0.6 of the play sprite's
    // 8-second sway.
    if (animated) {
        auto* frames = pe::Animation::createWithImageFiles(kPlayFrames, kPlayFrameSeconds);
        cycle = pe::Spawn::createWithTwoActions(cycle, pe::Animate::create(frames));
    }
    return pe::RepeatForever::create(cycle);
}

pe::Sprite* pressedFace(const std::string& image, uint8_t opacity) {
    pe::Sprite* s = pe::Sprite::create(image);
    s->setOpacity(opacity);
    return s;
}

}  // namespace

// This screen is itself the scene, so no layer is wrapped in another one as on the level screen.
pe::Scene* MainScreen::createScene() { return pe::autoreleased(new MainScreen()); }

MainScreen::MainScreen() {
    win_ = pe::Director::getInstance()->getWinSize();
    hiddenPoint_ = kHiddenPoint.in(win_);
    addIdleSprites();
    addPanelMenu();
    addPrivacyMenu();
    addGrownUpsMenu();
    listenForTouches();
    bubbles_ = std::make_unique<bubbles::SkyBubbles>(this);
    goodnight::showAgainIfRecent(this);
}

void MainScreen::addIdleSprites() {
    std::vector<pe::Sprite*> made;
    for (const TitleSprite& row : kTitleSprites) {
        pe::Sprite* s = pe::Sprite::create(row.image);
        s->setPosition(row.position.in(win_));
        s->setAnchorPoint(row.anchor);
        addChild(s, row.z);
        if (!row.idle.empty()) s->runAction(idleLoop(row.idle, s->getPosition(), row.animated));
        made.push_back(s);
    }
    background_ = made[kBackgroundRow];
    background_->setBackdrop(true);
    background_->setStill(true);
    background_->setTag(kPanelClosed);
    playSprite_ = made[kPlayRow];
    // The two children blink, each in a rhythm of their own, and smile at a
    // touch; one picture holds both, which a third, faceless life moves.
    children_ = made[kChildrenRow];
    girl_ = std::make_unique<CharacterFace>(this, children_, kGirlFace);
    boy_ = std::make_unique<CharacterFace>(this, children_, kBoyFace);
    boy_->delayBlinks(1.3f);
    girl_->leaveBodyToAnother();
    boy_->leaveBodyToAnother();
    pair_ = std::make_unique<CharacterFace>(this, static_cast<pe::Node*>(children_));
    pokeGirl_ = std::make_unique<feel::Poke>(std::initializer_list<CharacterFace*>{girl_.get(), pair_.get()},
                                             sounds::kGiggleGirl, reactions::kPokedHop);
    pokeBoy_ = std::make_unique<feel::Poke>(std::initializer_list<CharacterFace*>{boy_.get(), pair_.get()},
                                            sounds::kGiggleBoy, reactions::kPokedHop);
    for (size_t row : kJesterRows) {
        Jester j{made[row], std::make_unique<CharacterFace>(this, static_cast<pe::Node*>(made[row])), nullptr};
        j.poke = std::make_unique<feel::Poke>(j.spring.get(), sounds::kBoing, reactions::kBoing);
        jesters_.push_back(std::move(j));
    }
    // A little tune when the title first shows, straight from the splash.
    if (GameController::getInstance()->getPreviousSceneNumber() == scenes::kSplash)
        GameController::getInstance()->playFeel(sounds::kJingle);
}

MainScreen::Poked MainScreen::pokeAt(Vec2 p) {
    double now = pe::Director::getInstance()->getTotalTime();
    for (Jester& j : jesters_)
        if (j.sprite->getBoundingBox().containsPoint(p)) return j.poke->poke(now) ? Poked::Jester : Poked::None;
    if (!children_->getBoundingBox().containsPoint(p)) return Poked::None;
    // The girl stands on the left of the picture, the boy on the right: the
    // line between them runs half-way between their eyes.
    const FaceArt* girl = findFaceArt(kGirlFace);
    const FaceArt* boy = findFaceArt(kBoyFace);
    float between = girl && boy ? (girl->eyes.x + boy->eyes.x) / 2 : children_->getContentSize().width / 2;
    if (children_->convertToNodeSpace(p).x < between) return pokeGirl_->poke(now) ? Poked::Girl : Poked::None;
    return pokeBoy_->poke(now) ? Poked::Boy : Poked::None;
}

MainScreen::~MainScreen() = default;

// All items made here share one handler, which tells them apart by tag.
pe::MenuItemSprite* MainScreen::makeItem(const char* image, Vec2 position, int tag) {
    auto* item = pe::MenuItemSprite::create(pe::Sprite::create(image), pressedFace(image, kPressedOpacity),
                                            [this](pe::Ref* sender) { call_menu_img(sender); });
    item->setPosition(position);
    item->setTag(tag);
    return item;
}

void MainScreen::addPanelMenu() {
    GameController* gc = GameController::getInstance();
    settingsButton_ = makeItem(kSettingsImage, kSettingsHome.in(win_), kSettings);
    settingsButton_->runAction(idleLoop(kSettingsBob, settingsButton_->getPosition(), false));

    pe::Menu* menu = pe::Menu::create({settingsButton_});
    for (const PanelButton& b : kPanelButtons) {
        std::string image = b.image;
        // For the two switches the table's image is a format, so it must be filled in from the
        // current setting before a sprite is made from it.
        if (b.tag == kSound) image = switchImage(b.image, gc->isSFXEnabled());
        if (b.tag == kMusic) image = switchImage(b.image, gc->isBGMEnabled());
        // panelItem returns a reference to the member pointer, so this assignment stores the new
        // button in its field.
        panelItem(b.tag) = makeItem(image.c_str(), hiddenPoint_, b.tag);
        menu->addChild(panelItem(b.tag));
    }
    menu->setPosition(0, 0);
    addChild(menu, 0);
}

// The link has a menu and a handler of its own, and its menu is added at z 1, above the panel's at
// 0.
void MainScreen::addPrivacyMenu() {
    pe::Label* label = pe::Label::createWithTTF(kPrivacyText, kPrivacyFont, kPrivacyFontSize, kPrivacyBox,
                                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    auto* item = pe::MenuItemLabel::create(label, [this](pe::Ref* sender) { privacyCall(sender); });
    item->setPosition(kPrivacyPosition.in(win_));
    item->setTag(kPrivacy);
    pe::Menu* menu = pe::Menu::create({item});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void MainScreen::addGrownUpsMenu() {
    const std::string words(cornerWords(pe::systemLanguage()).entry);
    pe::Label* label = pe::Label::createWithTTF(words, kPrivacyFont, kPrivacyFontSize, kGrownUpsBox,
                                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    auto* item = pe::MenuItemLabel::create(label, [this](pe::Ref* sender) { grownUpsCall(sender); });
    item->setPosition(kGrownUpsPosition.in(win_));
    item->setTag(kGrownUps);
    pe::Menu* menu = pe::Menu::create({item});
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

void MainScreen::listenForTouches() {
    auto* listener = pe::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](pe::Touch* t, pe::Event* e) { return onTouchBegan(t, e); };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool MainScreen::onTouchBegan(pe::Touch* touch, pe::Event*) {
    Vec2 at = touch->getLocation();
    pe::log("locations are %f,%f", at.x, at.y);
    // The box follows the sprite's sway; the panel being open does not matter.
    bool play = playSprite_->getBoundingBox().containsPoint(at);
    if (play) {
        GameController* gc = GameController::getInstance();
        gc->createScene(scenes::kLevel, 0, 0);
        gc->playSFX(kTapSound);
    }
    girl_->react(reactions::kPhaseDone);
    boy_->react(reactions::kPhaseDone);
    if (!play) {
        pokeAt(at);
        if (std::optional<Child> child = childAt(at)) tapChild(*child);
        else if (inOpenSky(at)) bubbles_->blow(at);
    }
    return true;
}

bool MainScreen::inOpenSky(Vec2 at) const {
    if (at.y < kSkyFrom.in(win_).y || children_->getBoundingBox().containsPoint(at)) return false;
    for (const Jester& j : jesters_)
        if (j.sprite->getBoundingBox().containsPoint(at)) return false;
    return true;
}

std::optional<Child> MainScreen::childAt(Vec2 at) const {
    // The play sprite lies over the children's picture: it answers first.
    if (playSprite_->getBoundingBox().containsPoint(at)) return std::nullopt;
    // A child answers on the head and shoulders, round the eyes of its face.
    pe::Rect box = children_->getBoundingBox();
    for (Child c : kChildren) {
        const FaceArt* face = findFaceArt(c == Child::Girl ? "title_girl_dress" : "title_boy_dress");
        if (!face) continue;
        Vec2 eyes = box.origin + face->eyes * children_->getScaleX();
        pe::Rect target{eyes.x - kChildTarget.width / 2, eyes.y - kChildTarget.height + kChildTargetAboveEyes,
                        kChildTarget.width, kChildTarget.height};
        if (target.containsPoint(at)) return c;
    }
    return std::nullopt;
}

void MainScreen::tapChild(Child child) {
    // Opened in the same frame as the smile: the tap feels answered at once.
    if (!ParentalGate::shown()) LookPicker::open(child, children_);
}

void MainScreen::call_menu_img(pe::Ref* sender) {
    auto* item = dynamic_cast<pe::Node*>(sender);
    if (!item) return;
    GameController* gc = GameController::getInstance();
    switch (item->getTag()) {
        case kSettings: toggleSettingsPanel(); break;
        // Both sound as they are pressed and leave the game, so a grown-up
        // answers the gate first.
        case kRate:
            gc->playSFX(kTapSound);
            ParentalGate::guard("rate", [gc] { gc->getExtras()->openAppStore(); });
            break;
        case kShare:
            gc->playSFX(kTapSound);
            ParentalGate::guard("share", [gc] { gc->getExtras()->showShareContent(); });
            break;
        case kSound: pressSound(); break;
        case kMusic: pressMusic(); break;
        default: break;
    }
}

void MainScreen::toggleSettingsPanel() {
    // While the panel moves the settings button is ignored; the share
    // button's movement is the longest-lived sign of it.
    if (shareButton_->getNumberOfRunningActions() > 0) return;
    if (background_->getTag() == kPanelClosed) openPanel();
    else if (background_->getTag() == kPanelOpen) closePanel();
}

void MainScreen::openPanel() {
    GameController::getInstance()->playSFX(kTapSound);
    settingsButton_->stopAllActions();  // the bobbing ends for good
    for (const PanelButton& b : kPanelButtons) {
        // Both the slide and the hops end at this same point, so the settling leaves the button
        // exactly in its place.
        Vec2 target = b.open.in(win_);
        panelItem(b.tag)->runAction(pe::Sequence::create(
            {pe::MoveTo::create(kPanelSlideSeconds, target),
             pe::JumpTo::create(kPanelSettleSeconds, target, kPanelSettleHeight, kPanelSettleJumps)}));
    }
    // The state changes as soon as the movement starts, not when it ends; the check for running
    // actions is what holds back another press meanwhile.
    background_->setTag(kPanelOpen);
}

void MainScreen::closePanel() {
    GameController::getInstance()->playSFX(kTapSound);
    settingsButton_->stopAllActions();
    for (const PanelButton& b : kPanelButtons)
        panelItem(b.tag)->runAction(pe::MoveTo::create(kPanelSlideSeconds, hiddenPoint_));
    background_->setTag(kPanelClosed);
}

// Maps a tag to the field that holds its button, for reading and for assignment. Any tag outside
// the four panel buttons gives the settings button, so a new panel button needs its own case.
pe::MenuItemSprite*& MainScreen::panelItem(ItemTag tag) {
    switch (tag) {
        case kShare: return shareButton_;
        case kSound: return soundButton_;
        case kMusic: return musicButton_;
        case kRate: return rateButton_;
        default: return settingsButton_;
    }
}

void MainScreen::pressSound() {
    GameController* gc = GameController::getInstance();
    // The two switches index the table as 0 or 1. They are read before any step runs, so the row
    // reflects the state before the press.
    runSwitchSteps(kSoundPress[gc->isSFXEnabled()][gc->isBGMEnabled()]);
    // Asks the controller again, because the steps have just changed the switch.
    showSwitchImage(soundButton_, kSoundImageFormat, gc->isSFXEnabled());
}

void MainScreen::pressMusic() {
    GameController* gc = GameController::getInstance();
    runSwitchSteps(kMusicPress[gc->isSFXEnabled()][gc->isBGMEnabled()]);
    // Only the music picture needs renewing; with the effects off it stays on "music_0.png", or
    // changes to it if the music was on.
    showSwitchImage(musicButton_, kMusicImageFormat, gc->isBGMEnabled());
}

// Replaces both faces, or the button would show the old state while held down.
void MainScreen::showSwitchImage(pe::MenuItemSprite* item, const char* format, bool on) {
    std::string image = switchImage(format, on);
    item->setNormalImage(pe::Sprite::create(image));
    item->setSelectedImage(pe::Sprite::create(image));
}

void MainScreen::privacyCall(pe::Ref*) {
    ParentalGate::guard("privacy", [] {
        const std::string& url = appSettings().privacyPolicyUrl;
        if (pe::openURL(url)) return;
        // A page of the site (no browser here to show it): the same words in the corner.
        if (!pe::isWebUrl(url)) GrownUpsCorner::open(GrownUpsCorner::Page::Privacy);
        else pe::showNote("This page cannot be opened here: " + url);
    });
}

void MainScreen::grownUpsCall(pe::Ref*) {
    ParentalGate::guard("corner", [] { GrownUpsCorner::open(); });
}

void MainScreen::reportState(pe::trace::Object& state) const {
    GameController* gc = GameController::getInstance();
    state["panel"] = background_->getTag() == kPanelOpen ? "open" : "closed";
    state["panelMoving"] = shareButton_->getNumberOfRunningActions() > 0;
    state["effects"] = gc->isSFXEnabled();
    state["music"] = gc->isBGMEnabled();
    state["faces"] = {{"girl", girl_->showingName()}, {"boy", boy_->showingName()}};
    Looks::instance().reportState(state);
}

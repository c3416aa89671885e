#include "spa/BoySaloon.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/ParticleSystem.h"
#include "overlays/Sounds.h"

namespace spa {
namespace {

// --- the node table, in creation order (the background comes first, from the config) ---

constexpr SpriteSpec kBoy{.image = "BOY.png", .at = centre(15, 0), .still = true};
constexpr SpriteSpec kCape{.image = "girl_hairoil_character-cloth.png", .at = centre(0, -242), .still = true};
constexpr SpriteSpec kHeadHair{.image = "man_hair.png", .at = centre(6, 298), .still = true};
constexpr SpriteSpec kFooter{.image = "futter_panel.png", .at = row(0, 136), .still = true};
constexpr SpriteSpec kStubble{.image = "beard_mini.png", .at = centre(6, 50), .still = true};

constexpr const char* kBeardPieceImage = "Beard_Shave_cut%d.png";  // piece k = 1..6
constexpr At kBeardPieceAt[kBeardPieces] = {
    centre(115, 75), centre(66, -8), centre(-10, -34), centre(-71, -7), centre(-114, 64), centre(-134, 44),
};

// Slots of the tools table: the order the touch handlers test them in.
enum Slot : int { kTrimmerSlot, kTubesSlot, kShavingBrushSlot, kRazorSlot, kScissorsSlot, kSlots };

// Which actions a release stops before the tool goes home.
enum class ReleaseStops { ToolSprite, Button };

struct ToolRule {
    int value;                 // the active tool while held
    SpriteSpec button;
    SpriteSpec sprite;
    bool pickUnderFinger;      // picked: the sprite (and the tip probe beside it) under the finger, else at home
    bool pickShowsFoam;        // picked: the shaving foam shown (at whatever opacity it has)
    ReleaseStops releaseStops;
};

constexpr At kHome = row(0, kHomeRowY);
constexpr At kWaiting = offRight(kHomeRowY);

constexpr ToolRule kTools[kSlots] = {
    {kTrimmer,
     {.image = "trimear_btn.png", .at = kWaiting},
     {.image = "trimear_move.png", .at = kHome, .hidden = true},
     false, false, ReleaseStops::ToolSprite},
    {kFoamTubes,
     {.image = "tubes_btn.png", .at = kWaiting, .hidden = true},
     {.image = "tubes_move.png", .at = kHome, .hidden = true},
     false, false, ReleaseStops::Button},
    {kShavingBrush,
     {.image = "seving_brush_btn.png", .at = kWaiting, .hidden = true},
     {.image = "seving_brush_move.png", .at = kHome, .hidden = true},
     false, true, ReleaseStops::Button},
    {kRazor,
     {.image = "astro_btn.png", .at = kWaiting, .hidden = true},
     {.image = "astro_move_2.png", .at = kHome, .hidden = true},
     false, true, ReleaseStops::Button},
    {kScissors,
     {.image = "seasor_btn.png", .at = kWaiting, .z = 9, .hidden = true},
     {.image = "seasor_2.png", .at = kHome, .z = 9, .hidden = true},
     true, true, ReleaseStops::ToolSprite},
};

constexpr SpriteSpec kFoamTarget{.image = "showPoint.png", .at = centre(-109, 0), .hidden = true};
constexpr SpriteSpec kShavingFoam{
    .image = "boy_face_foam.png", .at = centre(6, 50), .hidden = true, .opacity = 0, .still = true};
constexpr SpriteSpec kFoamBlob{.image = "boy_face_foam_drop.png", .hidden = true};  // placed when used
// Never seen: only its box counts, as the working point of the scissors.
constexpr SpriteSpec kTipProbe{.image = "CloseNormal1.png", .at = kHome, .opacity = 0};

constexpr const char* kHairTuftImage = "hire_cut_demo_%d.png";
struct TuftSpec {
    At at;
    int picture;  // 1 or 2, alternating
};
constexpr TuftSpec kHairTuftsTable[kHairTufts] = {
    {centre(105, 410), 1}, {centre(30, 434), 2},  {centre(25, 424), 1},  {centre(-21, 400), 2},
    {centre(61, 380), 1},  {centre(-114, 363), 2}, {centre(-125, 360), 1}, {centre(41, 400), 2},
    {centre(113, 430), 1}, {centre(153, 380), 2},
};

// --- tool values ---

constexpr pe::Vec2 kTipOffset{-80, 30};   // the tip probe from the finger
constexpr float kFallDistance = 2000;      // cut pieces and tufts fall off the bottom of the screen
constexpr float kFallTime = 2;
constexpr const char* kSnipFrames[] = {"seasor_1.png", "seasor_2.png"};
constexpr float kSnipFrameTime = 0.5f;
constexpr unsigned kSnipsPerTuft = 2;
constexpr int kFoamStep = 2;               // brush and razor change the foam's opacity by this per move
constexpr std::uint8_t kFoamFull = 250;    // the shaving brush's end
constexpr At kBlobAt = centre(-68, 56);
constexpr float kBlobGrowTime = 3;
constexpr float kTubesRestTime = 3;        // the tubes stay on the target while the blob grows
constexpr float kAfterTubes = 3.2f;        // the shaving brush sets off, and the tubes button leaves
constexpr float kLevelBurstDelay = 1.2f;   // after the last cut, the phase-complete burst

// Each tool's working sound.
constexpr feel::ToolSound kToolSounds[] = {
    {kTrimmer, sounds::kBuzz},
    {kFoamTubes, sounds::kSquirt, false},
    {kShavingBrush, sounds::kSquish},
    {kRazor, sounds::kRazor},
    {kScissors, sounds::kSnip, false},
};

int slotOf(int toolValue) {
    for (int s = 0; s < kSlots; ++s)
        if (kTools[s].value == toolValue) return s;
    return -1;
}

}  // namespace
}  // namespace spa

using namespace spa;

BoySaloon::BoySaloon()
    : SpaScene({.face = "salon_boy",
                .giggle = sounds::kGiggleBoy,
                .background = "boy_saloon.png",
                .visitedTable = nullptr,
                .hasEraseCanvas = false},
               kToolSounds) {}

pe::Scene* BoySaloon::createScene(const scenes::SceneRow& row) { return makeSpaScene<BoySaloon>(row); }

// --- set-up ------------------------------------------------------------------------------

void BoySaloon::createSceneNodes() {
    boy_ = addSprite(kBoy);
    cape_ = addSprite(kCape);
    cape_->setCarriesOnDown(true);  // on tall screens it goes on down under the footer
    headHair_ = addSprite(kHeadHair);
    footer_ = addSprite(kFooter);
    stubble_ = addSprite(kStubble);
    createBeardPieces();
    createTool(kTrimmerSlot);
    // The trimmer slides in for 1 s and hops from then on; nothing stops a pick meanwhile.
    slideIn(tools_[kTrimmerSlot].button, home(), {.moveDelay = 0, .moveTime = 1, .bounceDelay = 1});
    createTool(kTubesSlot);
    foamTarget_ = addSprite(kFoamTarget);
    shavingFoam_ = addSprite(kShavingFoam);
    foamBlob_ = addSprite(kFoamBlob);
    createTool(kShavingBrushSlot);
    createTool(kRazorSlot);
    tipProbe_ = addSprite(kTipProbe);
    createTool(kScissorsSlot);
    createHairTufts();
    createBursts();
    snip_ = pe::Animation::createWithImageFiles({kSnipFrames[0], kSnipFrames[1]}, kSnipFrameTime);
    CharacterFace& boy = bringToLife(boy_, {cape_, headHair_, stubble_, foamTarget_, shavingFoam_, foamBlob_});
    for (pe::Sprite* piece : beard_) boy.carry(piece);
    for (pe::Sprite* tuft : tufts_) boy.carry(tuft);
}

pe::Node* BoySaloon::heldTool() const {
    int slot = slotOf(activeTool_);
    return slot >= 0 ? tools_[slot].sprite : nullptr;
}

void BoySaloon::createTool(int slot) {
    tools_[slot].button = addSprite(kTools[slot].button);
    tools_[slot].sprite = addSprite(kTools[slot].sprite);
}

void BoySaloon::createBeardPieces() {
    for (int k = 0; k < kBeardPieces; ++k) {
        char image[32];
        std::snprintf(image, sizeof image, kBeardPieceImage, k + 1);
        beard_[k] = addSprite({.image = image, .at = kBeardPieceAt[k]});
    }
}

void BoySaloon::createHairTufts() {
    for (int k = 0; k < kHairTufts; ++k) {
        char image[32];
        std::snprintf(image, sizeof image, kHairTuftImage, kHairTuftsTable[k].picture);
        tufts_[k] = addSprite({.image = image, .at = kHairTuftsTable[k].at});
    }
}

// --- touches --------------------------------------------------------------------------------

// Every tool is tested on every touch; the button's box is the only guard.
bool BoySaloon::onTouchBegan(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    for (int slot = 0; slot < kSlots; ++slot)
        if (touched(tools_[slot].button, p)) pick(slot, p);
    return true;
}

void BoySaloon::pick(int slot, pe::Vec2 p) {
    const ToolRule& rule = kTools[slot];
    Tool& t = tools_[slot];
    takeUp(t.sprite, rule.pickUnderFinger ? p : home());
    playTap();
    t.button->stopAllActions();
    hide(t.button);
    if (rule.pickUnderFinger) tipProbe_->setPosition(p + kTipOffset);
    activeTool_ = rule.value;
    if (rule.pickShowsFoam) show(shavingFoam_);
}

// A completion sets the active tool to 79, so one event acts for one tool at most.
void BoySaloon::onTouchMoved(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    SalonPhase before = phase_;
    switch (activeTool_) {
        case kTrimmer: trim(p); break;
        case kFoamTubes: squeezeTubes(p); break;
        case kShavingBrush: spreadFoam(p); break;
        case kRazor: shave(p); break;
        case kScissors: cutHair(p); break;
        default: break;
    }
    if (phase_ != before) smileAtPhaseDone();
}

void BoySaloon::onTouchEnded(pe::Touch*, pe::Event*) {
    int slot = slotOf(activeTool_);
    if (slot >= 0) putToolBack(slot);
}

// The tool goes home and hides; its button comes back and hops after 0.2 s.
void BoySaloon::putToolBack(int slot) {
    Tool& t = tools_[slot];
    (kTools[slot].releaseStops == ReleaseStops::ToolSprite ? t.sprite : t.button)->stopAllActions();
    toolBack(t.sprite);
    t.button->runAction(seq({delay(kHandOverTime), showAction()}));
    t.button->runAction(seq({delay(kHandOverTime), hintBounce(home())}));
    activeTool_ = kNoTool;
}

// Every piece the trimmer's box meets falls straight down; the
// trimmer skips what lies between two move events.
void BoySaloon::trim(pe::Vec2 p) {
    pe::Sprite* trimmer = tool(kTrimmer).sprite;
    trimmer->setPosition(p);
    trimmer->stopAllActions();
    for (pe::Sprite* piece : beard_) {
        if (!meets(piece, trimmer)) continue;
        const pe::Vec2 from = piece->getPosition();
        piece->runAction(moveTo(kFallTime, {from.x, from.y - kFallDistance}));
        piece->setTag(kCut);
        react(reactions::kTickle);
        worked();
    }
    if (allCut(beard_)) trimmerDone();
}

// The target grows into view and swells while the tubes are dragged.
void BoySaloon::squeezeTubes(pe::Vec2 p) {
    pe::Sprite* tubes = tool(kFoamTubes).sprite;
    tubes->setPosition(p);
    foamTarget_->runAction(seq({pe::ScaleTo::create(1, 1), pe::ScaleTo::create(1, 1.2f)}));
    if (!meets(tubes, foamTarget_)) return;
    react(reactions::kColdFoam);
    worked();
    tubesDone();
}

// 125 overlapping moves take the foam from 0 to 250; the next one completes.
void BoySaloon::spreadFoam(pe::Vec2 p) {
    pe::Sprite* brush = tool(kShavingBrush).sprite;
    brush->setPosition(p);
    if (!meets(brush, shavingFoam_)) return;
    react(reactions::kTickle);
    int o = shavingFoam_->getOpacity();
    if (o < kFoamFull) {
        shavingFoam_->setOpacity(static_cast<std::uint8_t>(o + kFoamStep));
        hide(foamBlob_);
        worked();
    } else if (o == kFoamFull) {
        shavingBrushDone();
    }
}

// 125 overlapping moves take the foam from 250 to 0 (the stubble from 255
// to 5); the next one completes.
void BoySaloon::shave(pe::Vec2 p) {
    pe::Sprite* razor = tool(kRazor).sprite;
    razor->setPosition(p);
    if (!meets(razor, shavingFoam_)) return;
    react(reactions::kShave);
    int foam = shavingFoam_->getOpacity();
    if (foam == 0) {
        razorDone();
        return;
    }
    shavingFoam_->setOpacity(static_cast<std::uint8_t>(std::max(0, foam - kFoamStep)));
    // Never below 0: the stubble fades with the foam and must not wrap to opaque.
    stubble_->setOpacity(static_cast<std::uint8_t>(std::max(0, stubble_->getOpacity() - kFoamStep)));
    worked();
}

// The tufts are cut by the tip probe beside the finger, not by the scissors' picture.
void BoySaloon::cutHair(pe::Vec2 p) {
    pe::Sprite* scissors = tool(kScissors).sprite;
    tipProbe_->setPosition(p + kTipOffset);
    scissors->setPosition(p);
    for (pe::Sprite* tuft : tufts_) {
        if (!meets(tuft, tipProbe_)) continue;
        scissors->runAction(pe::Repeat::create(pe::Animate::create(snip_.get()), kSnipsPerTuft));
        pe::Vec2 from = tuft->getPosition();
        tuft->runAction(moveTo(kFallTime, {from.x, from.y - kFallDistance}));
        tuft->setTag(kCut);
        react(reactions::kPluck);
        worked();
    }
    if (allCut(tufts_)) scissorsDone();
}

// --- completions ------------------------------------------------------------------------------

void BoySaloon::trimmerDone() {
    activeTool_ = kNoTool;
    phase_ = SalonPhase::FoamTubes;
    Tool& trimmer = tool(kTrimmer);
    trimmer.button->stopAllActions();
    trimmer.sprite->stopAllActions();
    playPraise();
    toolBack(trimmer.sprite);
    buttonAway(trimmer.button);
    nextButtonIn(tool(kFoamTubes).button);
    toolCompleteBurst();
}

// No burst: the blob of foam grows for 3 s, then the tubes leave and the
// shaving brush sets off, arriving 4.2 s after the tubes met the target.
void BoySaloon::tubesDone() {
    activeTool_ = kNoTool;
    phase_ = SalonPhase::ShavingBrush;
    Tool& tubes = tool(kFoamTubes);
    tubes.sprite->setPosition(foamTarget_->getPosition());
    foamBlob_->setPosition(at(kBlobAt));
    foamBlob_->runAction(pe::ScaleTo::create(kBlobGrowTime, 1));
    foamTarget_->stopAllActions();
    hide(foamTarget_);
    playPraise();
    tubes.sprite->runAction(seq({delay(kTubesRestTime), moveTo(kHandOverTime, home()), hideAction()}));
    // The tubes button stays shown, off-screen left.
    depart(tubes.button, seq({delay(kAfterTubes), showAction(), moveTo(1, offLeft(kHomeRowY))}));
    slideIn(tool(kShavingBrush).button, home(),
            {.moveDelay = kAfterTubes, .moveTime = 1, .bounceDelay = kAfterTubes + 1});
}

void BoySaloon::shavingBrushDone() {
    shavingFoam_->setOpacity(kFoamFull);
    activeTool_ = kNoTool;
    phase_ = SalonPhase::Razor;
    Tool& brush = tool(kShavingBrush);
    playPraise();
    toolBack(brush.sprite);
    buttonAway(brush.button);
    nextButtonIn(tool(kRazor).button);
    toolCompleteBurst();
}

// The stubble is hidden here even though it is still at opacity 5.
void BoySaloon::razorDone() {
    activeTool_ = kNoTool;
    phase_ = SalonPhase::Scissors;
    hide(shavingFoam_);
    hide(stubble_);
    playPraise();
    shavingFoam_->setOpacity(0);
    Tool& razor = tool(kRazor);
    razor.button->stopAllActions();
    toolBack(razor.sprite);
    buttonAway(razor.button);
    nextButtonIn(tool(kScissors).button);
    toolCompleteBurst();
}

void BoySaloon::scissorsDone() {
    activeTool_ = kNoTool;
    phase_ = SalonPhase::Done;
    Tool& scissors = tool(kScissors);
    scissors.sprite->stopAllActions();
    playPraise();
    toolBack(scissors.sprite);
    buttonAway(scissors.button);
    runAction(seq({delay(kLevelBurstDelay), pe::CallFunc::create([this] { ToolAndLevelComplete(); })}));
}

void BoySaloon::ToolAndLevelComplete() {
    burst(phaseComplete_, at(centre()));
    activityEnded(phaseComplete_);
}

// --- hand-over --------------------------------------------------------------------------------

void BoySaloon::toolBack(pe::Node* sprite) const { sprite->runAction(seq({moveTo(kHandOverTime, home()), hideAction()})); }

// The used button shows again and leaves to the left, while the next one
// comes in; on its way out no touch takes it up again.
void BoySaloon::buttonAway(pe::Node* button) const {
    depart(button, seq({delay(kHandOverTime), showAction(), moveTo(1, offLeft(kHomeRowY)), hideAction()}));
}

void BoySaloon::nextButtonIn(pe::Node* button) const {
    slideIn(button, home(), {.moveDelay = kHandOverTime, .moveTime = 1, .bounceDelay = 1.2f});
}

void BoySaloon::toolCompleteBurst() const { burst(toolComplete_, at(centre())); }

// --- state ----------------------------------------------------------------------------------------

bool BoySaloon::allCut(std::span<pe::Sprite* const> pieces) {
    return cutCount(pieces) == static_cast<int>(pieces.size());
}

int BoySaloon::cutCount(std::span<pe::Sprite* const> pieces) {
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(),
                                          [](const pe::Sprite* s) { return s->getTag() == kCut; }));
}

BoySaloon::Tool& BoySaloon::tool(int value) { return tools_[slotOf(value)]; }

// The phases that cut one piece at a time: a beard piece left, a tuft left.
std::optional<hint::Gesture> BoySaloon::phaseHelp() const {
    const pe::Node* spot = nullptr;
    if (phase_ == SalonPhase::Trimmer) spot = firstLeft(beard_, kCut);
    if (phase_ == SalonPhase::Scissors) spot = firstLeft(tufts_, kCut);
    if (!spot) return std::nullopt;
    return hint::Gesture{home(), spot->getPosition(), true};
}

void BoySaloon::reportSceneState(pe::trace::Object& state) const {
    state["phase"] = phase();
    state["beardCut"] = cutCount(beard_);
    state["tuftsCut"] = cutCount(tufts_);
    state["foamOpacity"] = shavingFoam_->getOpacity();
    state["stubbleOpacity"] = stubble_->getOpacity();
}

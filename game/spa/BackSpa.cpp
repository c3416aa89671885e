/*
 * Leads the player through the back treatment as a chain of phases: soap, rinse, towel, pimples,
 * hot stones on and off, mask, rinse, towel, steamer. A touch picks a tool into activeTool_, the
 * moves that follow work with it through the drag methods, and lifting the finger puts it back.
 * When a drag meets its goal it calls a complete method, which clears the old tool away, brings in
 * the next one and sets phase_. Progress is kept in node tags, opacities and positions, while
 * phase_ serves the hints and the state report, so a change to a tag can move the whole sequence.
 */
#include "spa/BackSpa.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Action.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Menu.h"
#include "overlays/Sounds.h"

namespace spa {
namespace {

// Each tool's working sound; the pimple remover's pop is the scene's own.
constexpr feel::ToolSound kToolSounds[] = {
    {kSoap, sounds::kSquish},
    {kShower, sounds::kWater},
    {kTowel, sounds::kRub},
    {kPlaceStone, sounds::kClack, false},
    {kTakeOffStone + 0, sounds::kClack, false},
    {kTakeOffStone + 1, sounds::kClack, false},
    {kTakeOffStone + 2, sounds::kClack, false},
    {kTakeOffStone + 3, sounds::kClack, false},
    {kTakeOffStone + 4, sounds::kClack, false},
    {kTakeOffStone + 5, sounds::kClack, false},
    {kMaskBottle, sounds::kBrush},
    {kSteamer, sounds::kSteam},
};

constexpr const char* kPopSound = "PimplePop.mp3";
// Where a used stone target is parked at once, and where it goes for good
// once its placement is final.
constexpr pe::Vec2 kParking{1200000, 120000};
constexpr pe::Vec2 kRetired{-1000, -1000};
constexpr pe::Vec2 kGone{-2000, -2000};  // a popped pimple, out of every tool's reach
// It has to lie outside the stone indices: a stone's own index as its tag means it is placed on
// the back, so this value takes it out of that count.
constexpr int kStoneTakenOff = 10;       // stone tag once it is in the basket
constexpr int kRaisedStoneZ = 10;
constexpr int kRaisedMaskZ = 100;
// The basket's arrival and the hint hand's start are timed from this value too, so changing it
// keeps them in step with the clock.
constexpr float kStonesRest = 10;        // the clock's run, seconds
constexpr float kRaisedRestY = 230;  // the soap's and the released steamer's rest height

// The pulse of a pimple marker while the remover is dragged.
pe::FiniteTimeAction* pimplePulse() {
    // One run lasts 1.5 s: back to normal size in half a second, then up to 1.2 times in one
    // second.
    return seq({pe::ScaleTo::create(0.5f, 1), pe::ScaleTo::create(1, 1.2f)});
}

}  // namespace

BackSpa::BackSpa(const BackSpaParams& params) : SpaScene(params.scene, kToolSounds), p_(params) {}

// --- set-up -------------------------------------------------------------------------

pe::Vec2 BackSpa::pimpleAt(int i) const { return at(centre(p_.pimples[i].x, p_.pimples[i].y)); }
pe::Vec2 BackSpa::dropAt(int i) const { return at(centre(p_.drops[i].x, p_.drops[i].y)); }
// The slots share one horizontal offset and differ in height alone.
pe::Vec2 BackSpa::slotAt(int i) const { return at(centre(p_.stoneSlotDx, p_.stoneSlotDy[i])); }

// The order matters: the slot positions must exist before createStoneNodes puts targets and
// markers on them, and bringToLife comes late because it needs the body and its layers, of which
// the mask layer is made in createLateTools.
void BackSpa::createSceneNodes() {
    // Both arrays start with the same values. finaliseStonePlacement compares against the copy,
    // phaseHelp against slots_, so the two have to stay equal.
    for (int i = 0; i < kStones; ++i) slots_[i] = slotsCopy_[i] = slotAt(i);
    createBodyNodes();
    createEarlyTools();
    createDropsAndRemover();
    createStoneNodes();
    createLateTools();
    createProgressBar();
    createBursts();
    pimpleBurst_ = addParticles("New_pimple.plist", at(centre()), 0, true);
    CharacterFace& back = bringToLife(body_, {overlay_, dust_, soapLayer_, maskLayer_});
    for (auto* group : {&pimples_, &popMarks_, &pimpleMarkers_})
        for (pe::Sprite* s : *group) back.carry(s);
    for (pe::Sprite* drop : drops_) back.carry(drop);
}

void BackSpa::createBodyNodes() {
    const BackSpaNodes& n = p_.nodes;
    body_ = addSprite(n.body);
    overlay_ = addSprite(n.overlay);
    footer_ = addSprite(n.footer);
    dust_ = addSprite(n.dust);
    for (int i = 0; i < kPimples; ++i) {
        // The spec is copied for each pimple, so the shared one in the parameters keeps its own
        // position.
        SpriteSpec desc = n.pimple;
        desc.at = centre(p_.pimples[i].x, p_.pimples[i].y);
        pimples_[i] = addSprite(desc);
    }
    // The remover's button is added either here or after the tool in createDropsAndRemover,
    // depending on the same flag, so it is made exactly once.
    if (!n.removerButtonAfterTool) removerButton_ = addSprite(n.removerButton);
}

void BackSpa::createEarlyTools() {
    const BackSpaNodes& n = p_.nodes;
    soapButton_ = addSprite(n.soapButton);
    soapButton_->runAction(moveTo(1, home()));
    soapTool_ = addSprite(n.soapTool);
    pe::Vec2 soapRest{cx(), kRaisedRestY};
    soapTool_->runAction(moveTo(1, soapRest));
    // This runs beside the move above. It waits out that one second, then shows the soap and lets
    // it bounce towards a point one unit below its rest, at 229.
    soapTool_->runAction(seq({delay(1), showAction(), hintBounce({cx(), kRaisedRestY - 1})}));
    showerButton_ = addSprite(n.showerButton);
    soapLayer_ = addSprite(n.soapLayer);
    showerTool_ = addSprite(n.showerTool);
    towelButton_ = addSprite(n.towelButton);
    towelTool_ = addSprite(n.towelTool);
    pe::Size s = showerTool_->getContentSize();
    // The position is in the tool's own coordinates, 40 above its middle, because the spray is
    // attached to the shower.
    addParticles("shower_view1_particle.plist", {s.width / 2, s.height / 2 + 40}, -1, false, showerTool_);
}

void BackSpa::createDropsAndRemover() {
    const BackSpaNodes& n = p_.nodes;
    for (int i = 0; i < kDrops; ++i) {
        SpriteSpec desc = n.drop;
        desc.at = centre(p_.drops[i].x, p_.drops[i].y);
        drops_[i] = addSprite(desc);
    }
    hintHand_ = addSprite(n.hintHand);
    removerTip_ = addSprite(n.removerTip);
    removerTool_ = addSprite(n.removerTool);
    if (n.removerButtonAfterTool) removerButton_ = addSprite(n.removerButton);
    for (int i = 0; i < kPimples; ++i) {
        SpriteSpec mark = n.popMark, marker = n.pimpleMarker;
        // A pimple, its pop mark and its marker share one position, and dragRemover relies on them
        // sharing one index.
        mark.at = marker.at = centre(p_.pimples[i].x, p_.pimples[i].y);
        popMarks_[i] = addSprite(mark);
        pimpleMarkers_[i] = addSprite(marker);
    }
}

void BackSpa::createStoneNodes() {
    const BackSpaNodes& n = p_.nodes;
    stoneButton_ = addSprite(n.stoneButton);
    basket_ = addSprite(n.basket);
    basket_->setOverhangs(true);  // it stands at the scene's edge
    for (int i = 0; i < kStones; ++i) {
        stoneTargets_[i] = addSprite(n.stoneTarget);
        stoneTargets_[i]->setPosition(slots_[i]);
        stoneTargets_[i]->setTag(i);
    }
    for (int k = 0; k < kStones; ++k) {
        char image[64];
        // The image name in the spec is a format with a number in it: stone 0 takes picture 1,
        // stone 1 picture 2, and so on. The result sits in a buffer that lives for this iteration
        // only.
        std::snprintf(image, sizeof image, n.stone.image, k + 1);
        SpriteSpec desc = n.stone;
        desc.image = image;
        stones_[k] = addSprite(desc);
    }
    for (int i = 0; i < kStones; ++i) {
        slotMarkers_[i] = addSprite(n.slotMarker);
        slotMarkers_[i]->setPosition(slots_[i]);
    }
    basketTarget_ = addSprite(n.basketTarget);
    clock_ = addSprite(n.clock);
    hourHand_ = addSprite(n.hourHand);
    minuteHand_ = addSprite(n.minuteHand);
}

void BackSpa::createLateTools() {
    const BackSpaNodes& n = p_.nodes;
    maskLayer_ = addSprite(n.maskLayer);
    maskTool_ = addSprite(n.maskTool);
    maskButton_ = addSprite(n.maskButton);
    steamerTool_ = addSprite(n.steamerTool);
    steamerButton_ = addSprite(n.steamerButton);
    pe::Size s = steamerTool_->getContentSize();
    addParticles("drier.plist", {s.width / 2, s.height / 2}, 0, false, steamerTool_);
}

// Turns a list of names from the parameters into the scene's nodes, keeping the order of the list.
// Pimples and PopMarks each stand for a whole group, so the result can be longer than the list.
std::vector<pe::Node*> BackSpa::bakeNodes(std::span<const BakeItem> items) const {
    std::vector<pe::Node*> out;
    for (BakeItem item : items) {
        switch (item) {
            case BakeItem::Background: out.push_back(background_); break;
            case BakeItem::Body: out.push_back(body_); break;
            case BakeItem::Overlay: out.push_back(overlay_); break;
            case BakeItem::Footer: out.push_back(footer_); break;
            case BakeItem::Dust: out.push_back(dust_); break;
            case BakeItem::SoapButton: out.push_back(soapButton_); break;
            case BakeItem::MaskButton: out.push_back(maskButton_); break;
            case BakeItem::NavActivities: out.push_back(navItem(kNavActivities)); break;
            case BakeItem::NavNext: out.push_back(navItem(kNavNext)); break;
            case BakeItem::NavPrevious: out.push_back(navItem(kNavPrevious)); break;
            case BakeItem::Pimples: out.insert(out.end(), pimples_.begin(), pimples_.end()); break;
            case BakeItem::PopMarks: out.insert(out.end(), popMarks_.begin(), popMarks_.end()); break;
        }
    }
    return out;
}

// --- touch began: picking a tool ---------------------------------------------------------

bool BackSpa::onTouchBegan(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    // A placement whose finger lifted on the very move that snapped it has
    // had no move event to finalise it; do it before the next pick.
    finaliseStonePlacement();
    // The checks from here on are not exclusive. If several hold for one touch, each pick runs and
    // the last one decides what activeTool_ is.
    if (touched(soapTool_, p) && readyToBake(bakeNodes(p_.soapBake))) pickSoap(p);
    if (touched(showerButton_, p)) pickShower();
    if (touched(towelButton_, p)) pickTowel();
    if (touched(removerButton_, p)) pickRemover(p);
    if (touched(stoneButton_, p) && stoneButtonGuard()) pickStoneButton();
    for (int k = 0; k < kStones; ++k)
        if (touched(stones_[k], p) && takeOffGuard()) pickStoneToTakeOff(k);
    if (touched(maskTool_, p) && readyToBake(bakeNodes(p_.maskBake))) pickMaskBottle(p);
    if (touched(steamerButton_, p) && steamerGuard()) pickSteamer();
    return true;
}

// While stones are being placed, this is the next one to go down, or null once nextStone_ has run
// past the last. It is also null with no tool and while a stone is being taken off.
pe::Node* BackSpa::heldTool() const {
    switch (activeTool_) {
        case kSoap: return soapTool_;
        case kShower: return showerTool_;
        case kTowel: return towelTool_;
        case kRemover: return removerTool_;
        case kPlaceStone: return nextStone_ < kStones ? stones_[nextStone_] : nullptr;
        case kMaskBottle: return maskTool_;
        case kSteamer: return steamerTool_;
        default: return nullptr;
    }
}

void BackSpa::pickSoap(pe::Vec2 p) {
    playTap();
    show(soapButton_);
    soapButton_->setPosition(home());
    // Ends the entry move and the hint bounce begun in createEarlyTools, which would otherwise
    // pull the soap away from the finger.
    soapTool_->stopAllActions();
    activeTool_ = kSoap;
    if (p_.soapPickMovesBrush) moveBrushTo({p.x, p.y + 50});
    // Opacity 0 means the layer has not been brought up yet. The callback raises it to 255, so a
    // later pick of the soap finds it raised and goes on without baking again.
    if (soapLayer_->getOpacity() == 0)
        canvasBake(bakeNodes(p_.soapBake), [this] { soapLayer_->setOpacity(255); });
}

void BackSpa::pickShower() {
    hide(showerButton_);
    playTap();
    takeUp(showerTool_, showerButton_->getPosition());
    activeTool_ = kShower;
}

void BackSpa::pickTowel() {
    hide(towelButton_);
    takeUp(towelTool_, home());
    playTap();
    activeTool_ = kTowel;
}

void BackSpa::pickRemover(pe::Vec2 p) {
    activeTool_ = kRemover;
    removerButton_->stopAllActions();
    // The tool is held up and to the left of the finger, and dragRemover keeps the same offset of
    // 60 each way.
    takeUp(removerTool_, {p.x - 60, p.y + 60});
    removerTip_->setPosition(p.x - 60, p.y);
    show(removerTip_);
    hide(removerButton_);
    playTap();
    for (pe::Sprite* mark : popMarks_) show(mark);
}

// Refuses while the clock's hand is turning and, through the hand's tag, after
// completeStonesPlaced has run. With the flag set it also refuses once the last stone carries its
// own index, which means it has been placed.
bool BackSpa::stoneButtonGuard() const {
    if (!isIdle(minuteHand_) || minuteHand_->getTag() == 1) return false;
    return !p_.stonePickNeedsSixthUnplaced || stones_[kStones - 1]->getTag() != kStones - 1;
}

void BackSpa::pickStoneButton() {
    activeTool_ = kPlaceStone;
    playTap();
    stoneButton_->stopAllActions();
    for (pe::Sprite* target : stoneTargets_) show(target);
}

// The stones come off only once the clock has run and the basket has come in.
bool BackSpa::takeOffGuard() const { return isIdle(minuteHand_) && isIdle(basket_) && dust_->getTag() == 1; }

void BackSpa::pickStoneToTakeOff(int k) {
    // The stone's index is packed into the tool number: the third stone gives kTakeOffStone + 2.
    // Moves and releases subtract the base again, so no other tool may have a number within this
    // range of kStones values.
    activeTool_ = kTakeOffStone + k;
    playTap();
}

void BackSpa::pickMaskBottle(pe::Vec2 p) {
    takeUp(maskTool_);
    show(maskLayer_);
    activeTool_ = kMaskBottle;
    playTap();
    canvas_->setVisible(true);
    if (p_.maskPickUnderFinger) {
        maskTool_->setPosition(p);
        maskTool_->setLocalZOrder(kRaisedMaskZ);
    }
    // As with the soap, the bake happens while the layer is still at 0, and picking the bottle up
    // again carries on with the layer as it is.
    if (maskLayer_->getOpacity() == 0)
        canvasBake(bakeNodes(p_.maskBake), [this] { maskLayer_->setOpacity(255); });
}

// The girl's steamer is done when its tool carries tag 1: the bar can stand
// at 0 with the phase still open (released on the move that emptied it), and
// picking must stay possible then. The boy's bar reaches 0 only on completion.
bool BackSpa::steamerGuard() const {
    if (p_.steamerEnd == SteamerEnd::AfterEmpty) return steamerTool_->getTag() != 1;
    return progress_->getPercentage() != 0;
}

void BackSpa::pickSteamer() {
    hide(steamerButton_);
    takeUp(steamerTool_);
    playTap();
    activeTool_ = kSteamer;
    show(progress_);
    show(progressBack_);
}

// --- touch moved: using the tool ------------------------------------------------------------

void BackSpa::onTouchMoved(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    // Skipped while a stone is in hand, because the stone before it still passes the test in
    // there. The call would then stop and hide the slot markers that dragPlacingStone has just set
    // pulsing.
    if (activeTool_ != kPlaceStone) finaliseStonePlacement();
    switch (activeTool_) {
        case kSoap: dragSoap(touch, p); break;
        case kShower: dragShower(p); break;
        case kTowel: dragTowel(p); break;
        case kRemover: dragRemover(p); break;
        case kPlaceStone: dragPlacingStone(p); break;
        case kMaskBottle: dragMaskBottle(touch, p); break;
        case kSteamer: dragSteamer(p); break;
        default:
            if (activeTool_ >= kTakeOffStone && activeTool_ < kTakeOffStone + kStones)
                dragTakingOff(activeTool_ - kTakeOffStone, p);
            break;
    }
}

void BackSpa::dragSoap(pe::Touch* touch, pe::Vec2 p) {
    follow(soapTool_, p);
    if (coverStroke(touch, soapTool_, soapLayer_, p_.soapThreshold) == Stroke::Reached) completeSoap();
}

// A rinse fades its layer by one step per move over it; the move that finds
// it at 1 completes the rinse.
void BackSpa::dragShower(pe::Vec2 p) {
    follow(showerTool_, p);
    // completeMask sets this tag, so the same shower removes the soap the first time and the mask
    // the second.
    bool rinsingMask = maskLayer_->getTag() == 1;
    pe::Sprite* layer = rinsingMask ? maskLayer_ : soapLayer_;
    if (!meets(showerTool_, layer)) return;
    // A layer at 255 takes 254 moves to come down to 1, and the 255th completes the rinse. At 0
    // nothing happens, so a finished rinse cannot complete twice.
    std::uint8_t o = layer->getOpacity();
    if (o >= 2) {
        layer->setOpacity(o - 1);
        // The dust fades along with the soap. It is left alone during the mask rinse because
        // completeFirstRinse has already brought it to 0 and there is nothing left to subtract.
        if (!rinsingMask) dust_->setOpacity(dust_->getOpacity() - 1);
        worked();
    } else if (o == 1) {
        rinsingMask ? completeSecondRinse() : completeFirstRinse();
    }
}

void BackSpa::dragTowel(pe::Vec2 p) {
    follow(towelTool_, p);
    for (pe::Sprite* drop : drops_) {
        if (meets(drop, towelTool_)) {
            if (drop->getTag() != 0) worked();  // a drop wiped before is no progress
            drop->setVisible(false);
            drop->setTag(0);
            react(reactions::kBodyTickle);
        }
    }
    // The button's tag becomes 1 at the end of the first drying, which is how the second one is
    // told apart and leads on to the steamer instead of the pimples.
    if (allTagged(drops_, 0)) completeDrying(towelButton_->getTag() != 1);
}

void BackSpa::dragRemover(pe::Vec2 p) {
    follow(removerTool_, {p.x - 60, p.y + 60});
    removerTip_->setPosition(p.x - 120, p.y + 53);
    for (int i = 0; i < kPimples; ++i) {
        pimpleMarkers_[i]->runAction(pimplePulse());
        if (!meets(removerTip_, pimples_[i])) continue;
        pimples_[i]->setVisible(false);
        show(popMarks_[i]);
        playSound(kPopSound);
        pimpleMarkers_[i]->setVisible(false);
        pimples_[i]->setTag(0);
        // The burst reads the pimple's position, so it has to come before the pimple is moved
        // away.
        burst(pimpleBurst_, pimples_[i]->getPosition());
        // Moving it out of reach keeps the next move from popping the same pimple again, sound and
        // burst included.
        pimples_[i]->setPosition(kGone);
    }
    if (allTagged(pimples_, 0)) completePimples();
}

void BackSpa::dragPlacingStone(pe::Vec2 p) {
    int s = nextStone_;
    // nextStone_ equals kStones once the last placement is final, and that is no valid index.
    if (s >= kStones) return;
    pe::Sprite* stone = stones_[s];
    show(stone);
    stone->setPosition(p);
    if (p_.raiseStoneWhilePlacing) stone->setLocalZOrder(kRaisedStoneZ);
    for (int i = 0; i < kStones; ++i) {
        // The pulse repeats for ever; start it once rather than once per move.
        if (isIdle(slotMarkers_[i]))
            slotMarkers_[i]->runAction(pe::RepeatForever::create(
                seq({pe::ScaleTo::create(1, 1.2f), pe::ScaleTo::create(1, 1)})));
        if (!meets(stone, stoneTargets_[i])) continue;
        // The stone must take the target's position before the target is parked, or it would be
        // sent to the parking place too. Say the first stone lands on slot 3: stones_[0] gets tag
        // 0, placedStones_[0] holds the place of slot 3, lastStone_ is 0 and lastSlot_ is 3.
        // finaliseStonePlacement then makes stone 1 the next and retires target 3.
        stone->setPosition(stoneTargets_[i]->getPosition());
        placedStones_[s] = stone->getPosition();
        stoneTargets_[i]->setPosition(kParking);
        stone->setTag(s);
        slotMarkers_[i]->setVisible(false);
        // Letting go of the stone here keeps later moves from dragging it off its slot and opens
        // the way for finaliseStonePlacement.
        activeTool_ = kNoTool;
        worked();
        lastStone_ = s;
        lastSlot_ = i;
    }
    if (allStonesPlaced()) completeStonesPlaced();
}

// Runs on every move event while no stone is being placed: once the last
// placed stone sits on its slot, the next stone is handed out.
void BackSpa::finaliseStonePlacement() {
    pe::Sprite* last = stones_[lastStone_];
    // The exact comparison works because the stone took its position from a target that was set
    // from the same slot value. A stone lifted off again or put in the basket fails the test, so
    // nothing is handed out then.
    if (last->getTag() != lastStone_ || last->getPosition() != slotsCopy_[lastSlot_]) return;
    nextStone_ = lastStone_ + 1;
    if (nextStone_ < kStones) restartHintBounce(stoneButton_, home(), kHandOverTime);
    else stoneButton_->stopAllActions();
    for (pe::Sprite* marker : slotMarkers_) {
        marker->stopAllActions();
        hide(marker);
    }
    stoneTargets_[lastSlot_]->setPosition(kRetired);
    hide(stoneTargets_[lastSlot_]);
}

void BackSpa::dragTakingOff(int k, pe::Vec2 p) {
    pe::Vec2 rest = at(p_.basketRest);
    stoneButton_->stopAllActions();
    // The player has understood the gesture, so the endless swipe begun in completeStonesPlaced
    // stops.
    hintHand_->stopAllActions();
    pe::Sprite* stone = stones_[k];
    stone->setPosition(p);
    hide(hintHand_);
    // The target travels with the basket after a drop; while it is away no
    // stone can be dropped in.
    if (isIdle(basketTarget_)) basketTarget_->setPosition(rest);
    if (!meets(stone, basketTarget_)) return;
    stone->setPosition(basketTarget_->getPosition());
    stone->setTag(kStoneTakenOff);
    worked();
    pe::Vec2 away = offLeft(rest.y);
    // The basket waits, leaves and returns in 1.5 s. takeOffGuard wants it idle, so the next stone
    // can be picked only after that.
    basket_->runAction(seq({delay(0.5f), moveTo(0.5f, away), moveTo(0.5f, rest)}));
    basketTarget_->runAction(seq({delay(0.5f), moveTo(0.5f, away), moveTo(p_.basketTargetReturnTime, rest)}));
    // The stone has the same delay and trip out as the basket, so it seems to ride in it, and is
    // hidden once it is off the screen.
    stone->runAction(seq({delay(0.5f), moveTo(0.5f, away), hideAction()}));
    activeTool_ = kNoTool;
    if (allTagged(stones_, kStoneTakenOff)) completeStonesOff();
}

void BackSpa::dragMaskBottle(pe::Touch* touch, pe::Vec2 p) {
    follow(maskTool_, p);
    if (coverStroke(touch, maskTool_, maskLayer_, p_.maskThreshold) == Stroke::Reached) completeMask();
}

void BackSpa::dragSteamer(pe::Vec2 p) {
    follow(steamerTool_, p);
    // The bar ends at 1 or at 0 depending on the variant. From 3, the first kind goes to 2, then
    // 1, and the third move completes. The second kind goes on to 0 and completes with the fourth.
    float last = p_.steamerEnd == SteamerEnd::AtOne ? 1 : 0;
    float pct = progress_->getPercentage();
    if (pct > last) {
        progress_->setPercentage(pct - 1);
        // The equality test below needs the bar to land exactly on the end value, so it must start
        // at a whole number and go down in whole steps.
        worked();
    } else if (pct == last) {
        completeSteamer();
    }
}

// --- touch ended: putting the tool back -----------------------------------------------------

void BackSpa::onTouchEnded(pe::Touch* touch, pe::Event*) {
    // Completions such as completePimples clear activeTool_ in mid-drag. The lift that follows
    // then falls through to the default and does not bring the finished tool back.
    switch (activeTool_) {
        case kSoap: releaseSoap(); break;
        case kShower: releaseWithButton(showerTool_, showerButton_, home()); break;
        case kTowel: releaseWithButton(towelTool_, towelButton_, home()); break;
        case kRemover: releaseRemover(); break;
        case kPlaceStone: releasePlacingStone(); break;
        case kMaskBottle: releaseMaskBottle(); break;
        case kSteamer: releaseSteamer(); break;
        default:
            if (activeTool_ >= kTakeOffStone && activeTool_ < kTakeOffStone + kStones)
                releaseTakingOff(activeTool_ - kTakeOffStone);
            // Returns early because releaseTakingOff clears the tool itself, and with no tool
            // there is nothing to clear.
            return;
    }
    activeTool_ = kNoTool;
}

void BackSpa::releaseSoap() { putBack(soapTool_, {cx(), kRaisedRestY}); }

void BackSpa::releaseRemover() {
    removerTip_->runAction(moveTo(kHandOverTime, home()));
    removerTool_->stopAllActions();
    removerTool_->runAction(seq({moveTo(kHandOverTime, home()), hideAction()}));
    restartHintBounce(removerButton_, home(), kHandOverTime);
    // The button stays out of sight until the tool has had time to travel home, so the two are not
    // seen side by side.
    removerButton_->runAction(seq({delay(kHandOverTime), showAction()}));
    for (pe::Sprite* marker : pimpleMarkers_) {
        marker->stopAllActions();
        hide(marker);
    }
}

void BackSpa::releasePlacingStone() {
    // This is a stone that missed the slots. nextStone_ is unchanged, so the next pick hands out
    // the same one.
    if (nextStone_ < kStones) {
        hide(stones_[nextStone_]);
        stones_[nextStone_]->setPosition(home());
    }
    restartHintBounce(stoneButton_, home(), kHandOverTime);
}

void BackSpa::releaseTakingOff(int k) {
    slotMarkers_[k]->stopAllActions();
    hide(slotMarkers_[k]);
    stones_[k]->setPosition(placedStones_[k]);  // back on the slot it came from
    activeTool_ = kNoTool;
}

void BackSpa::releaseMaskBottle() {
    pe::Vec2 to = at(p_.maskReleaseTo);
    maskTool_->setPosition(home());
    putBack(maskTool_, to);
}

void BackSpa::releaseSteamer() {
    hide(steamerTool_);
    show(steamerButton_);
    pe::Vec2 rest{cx() + 10, kRaisedRestY};
    steamerTool_->stopAllActions();
    steamerTool_->runAction(moveTo(kHandOverTime, rest));
    restartHintBounce(steamerButton_, rest, kHandOverTime);
}

// --- completions ------------------------------------------------------------------------------

bool BackSpa::allStonesPlaced() const {
    // The tag is the stone's own index, not the slot's, so any stone may lie on any slot.
    for (int k = 0; k < kStones; ++k)
        if (stones_[k]->getTag() != k) return false;
    return true;
}

void BackSpa::completeSoap() {
    finishCoveringPhase();
    sendHomeThenOff(soapTool_, home(), kHomeRowY);
    sendOff(soapButton_, kHandOverTime, kHomeRowY);
    slideIn(showerButton_, home());
    phase_ = BackPhase::FirstRinse;
}

void BackSpa::startDripCycles(float fall) {
    for (int i = 0; i < kDrops; ++i) startDripCycle(drops_[i], dropAt(i), fall);
}

void BackSpa::completeFirstRinse() {
    startDripCycles(20);
    dust_->setOpacity(0);
    hide(dust_);
    // Opacity 0 is also what tells dragShower that this rinse is over.
    soapLayer_->setOpacity(0);
    hide(soapLayer_);
    playPraise();
    hide(showerTool_);
    show(showerButton_);
    burst(toolComplete_, soapLayerAt());
    sendOff(showerButton_, kHandOverTime, kHomeRowY);
    slideIn(towelButton_, home());
    activeTool_ = kNoTool;
    phase_ = BackPhase::FirstDrying;
}

void BackSpa::completeSecondRinse() {
    // The first drying left every drop hidden with tag 0. Without this reset the second drying
    // would count as finished on the towel's first move.
    for (pe::Sprite* drop : drops_) {
        drop->stopAllActions();
        drop->setVisible(true);
        drop->setTag(1);
    }
    startDripCycles(10);
    maskLayer_->setOpacity(0);
    hide(maskLayer_);
    playPraise();
    hide(showerTool_);
    show(showerButton_);
    burst(toolComplete_, soapLayerAt());
    sendOff(showerButton_, kHandOverTime, kHomeRowY);
    // The button was sent away after the first drying, so it is set down beyond the right edge for
    // slideIn to start from there.
    towelButton_->setPosition(at(offRight(kHomeRowY)));
    slideIn(towelButton_, home());
    activeTool_ = kNoTool;
    phase_ = BackPhase::SecondDrying;
}

void BackSpa::completeDrying(bool first) {
    activeTool_ = kNoTool;
    show(towelButton_);
    towelButton_->stopAllActions();
    burst(toolComplete_, soapLayerAt());
    playPraise();
    towelTool_->stopAllActions();
    // Hidden at home first, the towel then moves off to the left unseen.
    towelTool_->runAction(seq({moveTo(kHandOverTime, home()), hideAction(), moveTo(1, offLeft(kHomeRowY))}));
    sendOff(towelButton_, kHandOverTime, kHomeRowY);
    if (first) {
        towelButton_->setTag(1);
        slideIn(removerButton_, home());
        phase_ = BackPhase::Pimples;
    } else {
        slideIn(steamerButton_, home(), {.moveDelay = kHandOverTime, .moveTime = 1, .bounceDelay = 1.2f});
        phase_ = BackPhase::Steamer;
    }
}

void BackSpa::completePimples() {
    activeTool_ = kNoTool;
    for (pe::Sprite* pimple : pimples_) hide(pimple);
    for (pe::Sprite* marker : pimpleMarkers_) {
        hide(marker);
        marker->stopAllActions();
        marker->setVisible(true);
    }
    burst(toolComplete_, soapLayerAt());
    playPraise();
    show(removerTool_);
    hide(removerTip_);
    removerTool_->stopAllActions();
    removerTool_->runAction(moveTo(kHandOverTime, home()));
    removerTool_->runAction(seq({delay(0.3f), moveTo(1, offLeft(kHomeRowY)), hideAction()}));
    slideIn(stoneButton_, home());
    phase_ = BackPhase::PlacingStones;
}

void BackSpa::completeStonesPlaced() {
    basket_->stopAllActions();
    stoneButton_->stopAllActions();
    playPraise();
    // The dust has done its work by now, and its tag serves as the flag that takeOffGuard reads.
    dust_->setTag(1);
    activeTool_ = kNoTool;
    // The basket sets out after 10 s and arrives at 11 s, the moment at which the hint hand below
    // appears.
    basket_->runAction(seq({delay(kStonesRest), showAction(), moveTo(1, at(p_.basketRest))}));

    pe::Vec2 swipe = at(p_.hintHandSwipe), back = at(p_.hintHandBack);
    hintHand_->setPosition(at(p_.hintHandStart));
    pe::Sprite* hand = hintHand_;
    // The repeat never ends, so it cannot be a step of the sequence. A callback starts it on the
    // hand as an action of its own.
    hintHand_->runAction(seq({delay(kStonesRest + 1), showAction(), pe::CallFunc::create([hand, swipe, back] {
                                  hand->runAction(
                                      pe::RepeatForever::create(seq({moveTo(2, swipe), moveTo(0.1f, back)})));
                              })}));

    show(clock_);
    show(hourHand_);
    show(minuteHand_);
    // This closes stoneButtonGuard for good, also after the hand has stopped turning.
    minuteHand_->setTag(1);
    // One full turn in 10 s, or 36 degrees a second. The stones cannot be taken off until it is
    // done, since takeOffGuard waits for this hand to be idle.
    minuteHand_->runAction(seq({pe::RotateBy::create(kStonesRest, 360), hideAction()}));
    clock_->runAction(seq({delay(kStonesRest), hideAction()}));
    hourHand_->runAction(seq({delay(kStonesRest), hideAction()}));
    burst(toolComplete_, soapLayerAt());
    phase_ = BackPhase::TakingOffStones;
}

void BackSpa::completeStonesOff() {
    activeTool_ = kNoTool;
    stoneButton_->stopAllActions();
    burst(toolComplete_, soapLayerAt());
    depart(stoneButton_,
           seq({delay(p_.stoneButtonOffDelay), moveTo(p_.stoneButtonOffTime, offLeft(kHomeRowY)), hideAction()}));
    playPraise();
    // The last stone's drop has just sent the basket off, 0.5 s of waiting and 0.5 s of travel.
    // Hiding it after one second keeps its return from being seen.
    basket_->runAction(seq({delay(1), hideAction()}));
    float d = p_.maskOfferDelay, t = p_.maskOfferTime;
    show(maskButton_);
    maskButton_->runAction(seq({delay(d), moveTo(t, {cx() - 20, kHomeRowY})}));
    show(maskTool_);
    maskTool_->runAction(seq({delay(d), moveTo(t, home())}));
    // Runs beside the move above and begins when that ends, after d + t seconds, so the bounce
    // starts from home.
    maskTool_->runAction(seq({delay(d + t), hintBounce(home())}));
    phase_ = BackPhase::Mask;
}

void BackSpa::completeMask() {
    finishCoveringPhase();
    sendHomeThenOff(maskTool_, home(), kHomeRowY);
    sendOff(maskButton_, kHandOverTime, kHomeRowY);
    for (pe::Sprite* mark : popMarks_) hide(mark);
    // From here on dragShower rinses the mask instead of the soap.
    maskLayer_->setTag(1);
    showerButton_->setPosition(at(offRight(kHomeRowY)));
    slideIn(showerButton_, home());
    phase_ = BackPhase::SecondRinse;
}

void BackSpa::completeSteamer() {
    progress_->stopAllActions();
    // Where the bar ends at 1, this step to 0 is what makes steamerGuard refuse another pick.
    progress_->setPercentage(0);
    hide(progress_);
    if (p_.steamerEnd == SteamerEnd::AfterEmpty) steamerTool_->setTag(1);
    activeTool_ = kNoTool;
    show(steamerButton_);
    steamerButton_->stopAllActions();
    hide(progressBack_);
    playPraise();
    hide(steamerTool_);
    burst(toolComplete_, at(centre()));
    scheduleSetDelayparticles(2);
    phase_ = BackPhase::Done;
}

// The phases that work on one spot: a pimple left, a free slot for the next
// stone, a placed stone into the basket.
std::optional<hint::Gesture> BackSpa::phaseHelp() const {
    switch (phase_) {
        case BackPhase::Pimples:
            // Popped pimples have tag 0, so the hint goes to one that is still there.
            if (const pe::Node* pimple = firstLeft(pimples_, 0)) return hint::Gesture{home(), pimple->getPosition(), true};
            break;
        case BackPhase::PlacingStones:
            // A target that still stands exactly on its slot marks the slot as free, since used
            // ones have been moved to kParking or kRetired.
            for (int i = 0; i < kStones; ++i)
                if (stoneTargets_[i]->getPosition() == slots_[i]) return hint::Gesture{home(), slots_[i], false};
            break;
        case BackPhase::TakingOffStones:
            // Stones that went off with the basket are hidden, so the first one shown is still to
            // be taken off.
            for (const pe::Sprite* stone : stones_)
                if (isShown(stone)) return hint::Gesture{stone->getPosition(), basketTarget_->getPosition(), false};
            break;
        default: break;
    }
    return std::nullopt;
}

void BackSpa::reportSceneState(pe::trace::Object& state) const {
    state["phase"] = phase();
    state["nextStone"] = nextStone_;
}

}  // namespace spa

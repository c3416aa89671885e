/*
 * Plays the seven phases of a limb spa from touches. Touch began picks a tool, touch moved hands
 * the finger to that tool's drag or rinse method, and the move that reaches the phase's goal calls
 * a complete method, which sends the old tools off, slides the next ones in and advances phase_.
 * The flow does not branch on phase_, which only serves reporting: tags on the nodes carry the
 * state. Tag 1 on the mask layer means the second rinse is due, tag 1 on the towel button means
 * the first drying is done, and tag 0 on a drop means it is wiped.
 */
#include "spa/LimbSpa.h"

#include "engine/core/Action.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Menu.h"
#include "overlays/Sounds.h"

namespace spa {
namespace {

// Each tool's working sound.
constexpr feel::ToolSound kToolSounds[] = {
    {LimbSpa::kSoap, sounds::kSquish},
    {LimbSpa::kShower, sounds::kWater},
    {LimbSpa::kTowel, sounds::kRub},
    {LimbSpa::kBrush, sounds::kBrush},
    {LimbSpa::kSteamer, sounds::kSteam},
};

// The nodes both limb spas share (the scene tables hold what differs).
constexpr SpriteSpec kFooter{.image = "futter_panel.png", .at = row(0, 135), .still = true};
constexpr SpriteSpec kSoapButton{.image = "backspa_spa_soap_btn.png", .at = offRight(kHomeRowY), .still = true};
constexpr SpriteSpec kSoapTool{.image = "backspa_spa_soap_move.png", .at = offRight(kHomeRowY), .z = 10};
constexpr SpriteSpec kShowerButton{.image = "shower_btn.png", .at = offRight(kHomeRowY), .hidden = true};
constexpr SpriteSpec kShowerTool{.image = "shower_move.png", .at = row(0, kHomeRowY), .z = 1, .hidden = true};
constexpr SpriteSpec kTowelButton{.image = "Towel.png", .at = offRight(kHomeRowY), .hidden = true};
constexpr SpriteSpec kTowelTool{.image = "TowelMove.png", .at = row(0, kHomeRowY), .hidden = true};
// Anchored at its top right corner, so the drop positions in the parameter table name that corner,
// not the middle of the picture.
constexpr SpriteSpec kDrop{.image = "backspa_drop.png", .hidden = true, .anchor = {1, 1}};
constexpr SpriteSpec kBrushButton{.image = "brush_btn.png", .at = offRight(kHomeRowY), .z = 1, .hidden = true};
constexpr SpriteSpec kMaskBottle{.image = "bottel_btn_1.png", .at = offRight(kHomeRowY), .hidden = true, .still = true};
constexpr SpriteSpec kSteamerTool{.image = "stimer_move.png", .at = offRight(kHomeRowY), .z = 1, .hidden = true};
constexpr SpriteSpec kSteamerButton{.image = "stimer_btn.png", .at = offRight(kHomeRowY), .hidden = true};

constexpr float kStrokeBrushUp = 50;  // the soap's brush lies this far above the finger

}  // namespace

// Each phase is told by the picture to pick up and the picture to work on. The two rinses share a
// tool, so only the target layer tells them apart. The soap names the tool sprite, not the button,
// because onTouchBegan picks the soap by its tool. The steamer has no target, since its moves
// count anywhere. The order must follow LimbPhase.
std::array<autoplay::PhaseSpec, kLimbPhaseCount> limbPlayPhases(const LimbSpaParams& p) {
    using autoplay::Way;
    const char* soap = p.soapLayer.image;
    const char* mask = p.maskLayer.image;
    return {{
        {"soap", Way::Cover, kSoapTool.image, soap},
        {"shower", Way::Rinse, kShowerButton.image, soap},
        {"towel", Way::HitEach, kTowelButton.image, kDrop.image},
        {"mask", Way::Cover, kBrushButton.image, mask},
        {"shower", Way::Rinse, kShowerButton.image, mask},
        {"towel", Way::HitEach, kTowelButton.image, kDrop.image},
        {"steamer", Way::Steam, kSteamerButton.image, nullptr},
    }};
}

// The parameters are kept by reference, so the table must outlive the scene.
LimbSpa::LimbSpa(const LimbSpaParams& params) : SpaScene(params.scene, kToolSounds), p_(params) {}

// --- set-up -------------------------------------------------------------------------

void LimbSpa::createSceneNodes() {
    // The order matters: nodes of equal z are drawn in the order they were added, and the
    // steamer's air needs the steamer tool to exist. bringToLife comes last because it is given
    // the body, layers and drops made before it.
    createBodyNodes();
    createWashTools();
    createMaskAndSteamer();
    if (p_.burstsBeforeSteamerAir) createBursts();
    createSteamerAirAndBar();
    if (!p_.burstsBeforeSteamerAir) createBursts();
    CharacterFace& limb = bringToLife(body_, {dust_, extra_, soapLayer_, maskLayer_});
    for (pe::Sprite* drop : drops_) limb.carry(drop);
}

void LimbSpa::createBodyNodes() {
    body_ = addSprite(p_.body);
    footer_ = addSprite(kFooter);
    dust_ = addSprite(p_.dust);
    extra_ = addSprite(p_.extra);
}

// Only the soap's button and tool come in at the start. The shower, the towel and the drops are
// created hidden, and later completions bring them into play.
void LimbSpa::createWashTools() {
    soapButton_ = addSprite(kSoapButton);
    soapButton_->runAction(moveTo(1, home()));
    soapTool_ = addSprite(kSoapTool);
    soapTool_->runAction(moveTo(1, raisedRest()));
    // Runs beside the slide-in above: the delay of one second lets that finish, then the tool hops
    // 20 times, 10 points high, over 8 seconds. The jump ends at the raised rest where it began,
    // so the tool stays in place through each round of 9 seconds.
    soapTool_->runAction(pe::RepeatForever::create(seq({delay(1), pe::JumpTo::create(8, raisedRest(), 10, 20)})));
    showerButton_ = addSprite(kShowerButton);
    soapLayer_ = addSprite(p_.soapLayer);
    showerTool_ = addSprite(kShowerTool);
    towelButton_ = addSprite(kTowelButton);
    towelTool_ = addSprite(kTowelTool);
    pe::Size s = showerTool_->getContentSize();
    // The water is a child of the shower tool, so it moves with it, and z -1 draws it behind the
    // tool's picture.
    addParticles("shower_view1_particle.plist", {s.width / 2, s.height / 2 + 40}, -1, false, showerTool_);
    for (int i = 0; i < kLimbDrops; ++i) {
        // Drop i starts at entry i of the table, and startDrips uses the same entry as the place
        // the drop returns to.
        SpriteSpec desc = kDrop;
        desc.at = p_.drops[i];
        drops_[i] = addSprite(desc);
    }
}

void LimbSpa::createMaskAndSteamer() {
    maskLayer_ = addSprite(p_.maskLayer);
    brushButton_ = addSprite(kBrushButton);
    maskBottle_ = addSprite(kMaskBottle);
    steamerTool_ = addSprite(kSteamerTool);
    steamerButton_ = addSprite(kSteamerButton);
}

void LimbSpa::createSteamerAirAndBar() {
    pe::Size s = steamerTool_->getContentSize();
    addParticles("drier.plist", {s.width / 2, s.height / 2}, 0, false, steamerTool_);
    createProgressBar();
}

// Looks the nodes up afresh on each call, because members can change between bakes. An entry may
// be null, such as the extra after its removal; readyToBake and canvasBake both skip nulls.
std::vector<pe::Node*> LimbSpa::bakeNodes(std::span<const LimbBake> items) const {
    std::vector<pe::Node*> out;
    for (LimbBake item : items) {
        switch (item) {
            case LimbBake::Background: out.push_back(background_); break;
            case LimbBake::Body: out.push_back(body_); break;
            case LimbBake::Extra: out.push_back(extra_); break;
            case LimbBake::Footer: out.push_back(footer_); break;
            case LimbBake::Dust: out.push_back(dust_); break;
            case LimbBake::SoapButton: out.push_back(soapButton_); break;
            case LimbBake::MaskBottle: out.push_back(maskBottle_); break;
            case LimbBake::NavActivities: out.push_back(navItem(kNavActivities)); break;
            case LimbBake::NavNext: out.push_back(navItem(kNavNext)); break;
            case LimbBake::NavPrevious: out.push_back(navItem(kNavPrevious)); break;
        }
    }
    return out;
}

// --- touch began: picking a tool ---------------------------------------------------------

bool LimbSpa::onTouchBegan(pe::Touch* touch, pe::Event*) {
    // Returns true whatever was hit, so that the moves and the end of this touch are delivered
    // too. The two covering tools are also refused while a node of their bake list is not idle, as
    // the bake would freeze it half way.
    pe::Vec2 p = toScene(touch);
    // The soap is picked by its tool sprite, and not while its button still
    // slides in.
    if (touched(soapTool_, p) && soapButton_->getTag() != 1 && readyToBake(bakeNodes(p_.soapBake))) pickSoap(p);
    if (touched(showerButton_, p)) pickShower();
    if (touched(towelButton_, p)) pickTowel();
    if (touched(brushButton_, p) && readyToBake(bakeNodes(p_.maskBake))) pickBrush();
    // completeSteamer leaves the button showing with the bar at 0, and this check keeps it from
    // being picked again.
    if (touched(steamerButton_, p) && progress_->getPercentage() != 0) pickSteamer();
    return true;
}

// The layer's opacity tells a first pick from a later one. At 0 the scene is baked without the
// soap and the layer is then set to 255 beneath the canvas, so rubbing the canvas away uncovers
// it. A later pick finds 255 and keeps the canvas as rubbed so far.
void LimbSpa::pickSoap(pe::Vec2 p) {
    show(soapButton_);
    playTap();
    soapTool_->stopAllActions();
    soapButton_->setPosition(home());
    activeTool_ = kSoap;
    if (p_.soapPickMovesBrush) moveBrushTo({p.x, p.y + kStrokeBrushUp});
    // The canvas is visible from set-up, so this bake needs not show it.
    if (soapLayer_->getOpacity() == 0)
        canvasBake(bakeNodes(p_.soapBake), [this] { soapLayer_->setOpacity(255); });
}

void LimbSpa::pickShower() {
    hide(showerButton_);
    // The tool appears where its button was, so the two pictures change places without a jump.
    takeUp(showerTool_, showerButton_->getPosition());
    playTap();
    activeTool_ = kShower;
}

void LimbSpa::pickTowel() {
    hide(towelButton_);
    takeUp(towelTool_, home());
    playTap();
    activeTool_ = kTowel;
}

// The brush has no separate tool sprite: the button itself is dragged, which is why it is not
// hidden here. The mask layer is shown while still at opacity 0 and becomes opaque only in the
// bake, beneath the finished picture.
void LimbSpa::pickBrush() {
    brushButton_->stopAllActions();
    playTap();
    show(maskLayer_);
    if (!p_.brushRaise.onEveryMove) brushButton_->setLocalZOrder(p_.brushRaise.z);
    activeTool_ = kBrush;
    // finishCoveringPhase hid the canvas when the soap was done, so it must be made visible again
    // for the mask.
    canvas_->setVisible(true);
    if (maskLayer_->getOpacity() == 0)
        canvasBake(bakeNodes(p_.maskBake), [this] { maskLayer_->setOpacity(255); });
}

// The steamer tool stays where it lies until the first move.
void LimbSpa::pickSteamer() {
    hide(steamerButton_);
    takeUp(steamerTool_);
    playTap();
    activeTool_ = kSteamer;
    show(progress_);
    show(progressBack_);
}

// --- touch moved: using the tool ------------------------------------------------------------

void LimbSpa::onTouchMoved(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    switch (activeTool_) {
        // completeMask sets this tag; until then the shower works on the soap layer.
        case kShower: maskLayer_->getTag() == 1 ? rinseMask(p) : rinseSoap(p); break;
        case kSoap: dragSoap(touch, p); break;
        case kTowel: dragTowel(p); break;
        case kBrush: dragBrush(touch, p); break;
        case kSteamer: dragSteamer(p); break;
        default: break;
    }
}

// Polled by SpaScene to let the held tool overhang and to give the character something to watch.
// Null means that no tool is held.
pe::Node* LimbSpa::heldTool() const {
    switch (activeTool_) {
        case kSoap: return soapTool_;
        case kShower: return showerTool_;
        case kTowel: return towelTool_;
        case kBrush: return brushButton_;
        case kSteamer: return steamerTool_;
        default: return nullptr;
    }
}

void LimbSpa::dragSoap(pe::Touch* touch, pe::Vec2 p) {
    // The tool is moved before coverStroke, which tests whether the tool now lies over the layer.
    // With the old position the stroke would be judged one move late.
    soapTool_->setPosition(p + p_.soapDrag.offset);
    if (p_.soapDrag.stopsActions) soapTool_->stopAllActions();
    if (coverStroke(touch, soapTool_, soapLayer_, p_.soapThreshold) == Stroke::Reached) completeSoap();
}

// A rinse fades its layer by one step per move over it; the move that finds
// it at 1 completes the rinse.
void LimbSpa::rinseSoap(pe::Vec2 p) {
    follow(showerTool_, p);
    if (!meets(showerTool_, soapLayer_)) return;
    std::uint8_t o = soapLayer_->getOpacity();
    // From 255 it takes 254 moves to bring the layer down to 1, and the next move over it
    // completes the rinse. The dust fades in step with the soap.
    if (o >= 2) {
        soapLayer_->setOpacity(o - 1);
        dust_->setOpacity(dust_->getOpacity() - 1);
        worked();
    } else if (o == 1) {
        completeFirstRinse();
    }
}

void LimbSpa::rinseMask(pe::Vec2 p) {
    follow(showerTool_, p);
    if (!meets(showerTool_, maskLayer_)) return;
    // The same count as in rinseSoap. With the mask at 200, a move sets it to 199 and a fading
    // extra to 198. At 0 neither branch runs, so the rinse cannot complete twice.
    std::uint8_t o = maskLayer_->getOpacity();
    if (o >= 2) {
        maskLayer_->setOpacity(o - 1);
        // One step behind the mask: the hair is at 0 when the mask reaches 1.
        if (p_.extraRole == ExtraRole::FadesAway && extra_) extra_->setOpacity(o - 2);
        worked();
    } else if (o == 1) {
        completeSecondRinse();
    }
}

void LimbSpa::dragTowel(pe::Vec2 p) {
    follow(towelTool_, p);
    for (pe::Sprite* drop : drops_) {
        if (meets(drop, towelTool_)) {
            // Tag 0 marks a wiped drop, so an unwiped one must carry some other tag. The limb
            // reacts to each drop met, but only a drop wiped for the first time keeps the working
            // sound going.
            if (drop->getTag() != 0) worked();  // a drop wiped before is no progress
            drop->setVisible(false);
            drop->setTag(0);
            react(*p_.towelReaction);
        }
    }
    // The towel button gets tag 1 when the first drying completes, so this passes true the first
    // time and false the second.
    if (allDropsWiped()) completeDrying(towelButton_->getTag() != 1);
}

void LimbSpa::dragBrush(pe::Touch* touch, pe::Vec2 p) {
    brushButton_->setPosition(p);
    // The canvas lies at z 9, so the brush needs a higher z to stay in sight over it; the leg's
    // table gives 11.
    if (p_.brushRaise.onEveryMove) brushButton_->setLocalZOrder(p_.brushRaise.z);
    brushButton_->stopAllActions();
    // The offset shifts only the place where coverage is counted. The canvas is still rubbed along
    // the finger's own path. With {-70, 0} the points are counted 70 to the left of the finger.
    if (coverStroke(touch, brushButton_, maskLayer_, p_.maskThreshold, p_.maskBrushOffset) == Stroke::Reached)
        completeMask();
}

// Every move drains one percent, wherever the steamer is; the move that
// finds the bar at 1 completes the phase.
void LimbSpa::dragSteamer(pe::Vec2 p) {
    follow(steamerTool_, p);
    // The test for exactly 1 works because the bar starts at 100 and whole steps of 1 are exact in
    // a float: 99 moves bring it to 1 and the next completes the phase. A start with a fraction
    // would step past 1.
    float q = progress_->getPercentage();
    if (q > 1) {
        progress_->setPercentage(q - 1);
        worked();
    } else if (q == 1) {
        completeSteamer();
    }
}

// --- touch ended: putting the tool back -----------------------------------------------------

void LimbSpa::onTouchEnded(pe::Touch*, pe::Event*) {
    // A completion in mid-drag has already set kNoTool, so lifting the finger then falls to the
    // default and does not cancel the departure that the completion started.
    switch (activeTool_) {
        case kSoap: putBack(soapTool_, raisedRest()); break;
        case kShower: releaseWithButton(showerTool_, showerButton_, home()); break;
        case kTowel: releaseWithButton(towelTool_, towelButton_, home()); break;
        case kBrush: releaseBrush(); break;
        case kSteamer:
            if (progress_->getPercentage() == 0) return;
            releaseSteamer();
            break;
        default: return;
    }
    activeTool_ = kNoTool;
}

void LimbSpa::releaseBrush() {
    // The brush jumps home at once, so putBack's move has no distance to cover and what is seen is
    // the bounce that follows it.
    brushButton_->setPosition(home());
    putBack(brushButton_, home());
}

void LimbSpa::releaseSteamer() {
    // The bar keeps its percentage, so the next pick goes on draining from there. pickSteamer
    // takes the tool up wherever it lies: at the raised rest if it was sent back there, or else at
    // the spot where it was let go.
    hide(steamerTool_);
    show(steamerButton_);
    if (p_.steamerRelease == SteamerRelease::HideWhereItLies) return;
    steamerTool_->stopAllActions();
    steamerTool_->runAction(moveTo(kHandOverTime, raisedRest()));
    restartHintBounce(steamerButton_, raisedRest(), kHandOverTime);
}

// --- completions ------------------------------------------------------------------------------

bool LimbSpa::allDropsWiped() const {
    for (const pe::Sprite* drop : drops_)
        if (drop->getTag() != 0) return false;
    return true;
}

void LimbSpa::startDrips(float fall) {
    // startDripCycle does not stop an earlier cycle, so the drops must have none running when this
    // is called.
    for (int i = 0; i < kLimbDrops; ++i) startDripCycle(drops_[i], at(p_.drops[i]), fall);
}

void LimbSpa::completeSoap() {
    // This clears and hides the canvas, so the whole soap layer shows from here on, along with any
    // spots the finger missed. It also lets go of the tool.
    finishCoveringPhase();
    sendHomeThenOff(soapTool_, home(), kHomeRowY);
    sendOff(soapButton_, kHandOverTime, kHomeRowY);
    showerButton_->setPosition(at(offRight(kHomeRowY)));
    slideIn(showerButton_, home());
    phase_ = LimbPhase::FirstRinse;
}

void LimbSpa::completeFirstRinse() {
    // The drops are still hidden at this point; the scale-up inside each cycle is what brings them
    // in.
    startDrips(20);
    soapLayer_->setOpacity(0);
    hide(showerTool_);
    show(showerButton_);
    hide(soapLayer_);
    playPraise();
    burst(toolComplete_, soapLayerAt());
    sendOff(showerButton_, kHandOverTime, kHomeRowY);
    slideIn(towelButton_, home());
    activeTool_ = kNoTool;  // the dust is left at opacity 1
    phase_ = LimbPhase::FirstDrying;
}

// Serves both dryings. The flag decides whether the mask tools or the steamer come next, and the
// tag set here makes the following call the second one.
void LimbSpa::completeDrying(bool first) {
    activeTool_ = kNoTool;
    towelButton_->stopAllActions();
    show(towelButton_);
    if (first) towelButton_->setTag(1);
    burst(toolComplete_, soapLayerAt());
    towelTool_->stopAllActions();
    // The tool is hidden once it reaches home, so its last move to the left is not seen.
    towelTool_->runAction(seq({moveTo(kHandOverTime, home()), hideAction(), moveTo(1, offLeft(kHomeRowY))}));
    sendOff(towelButton_, kHandOverTime, kHomeRowY);
    playPraise();
    if (first) {
        offerMaskTools();
        phase_ = LimbPhase::Mask;
    } else {
        slideIn(steamerButton_, home(), p_.steamerOffer);
        phase_ = LimbPhase::Steamer;
    }
}

// The bottle stands beside the brush; only the brush bounces.
void LimbSpa::offerMaskTools() {
    show(maskBottle_);
    maskBottle_->stopAllActions();
    maskBottle_->runAction(seq({delay(kHandOverTime), moveTo(1.2f, {cx() - 20, kHomeRowY})}));
    slideIn(brushButton_, home(), {.moveDelay = kHandOverTime, .moveTime = 1.2f, .bounceDelay = 1.5f});
}

void LimbSpa::completeMask() {
    finishCoveringPhase();
    sendHomeThenOff(brushButton_, home(), kHomeRowY);
    sendOff(maskBottle_, kHandOverTime, kHomeRowY);
    // From here on, shower moves go to rinseMask.
    maskLayer_->setTag(1);
    // The first rinse sent this button off to the left, so it is put back on the right before it
    // slides in again.
    showerButton_->setPosition(at(offRight(kHomeRowY)));
    slideIn(showerButton_, home());
    phase_ = LimbPhase::SecondRinse;
}

void LimbSpa::completeSecondRinse() {
    // Undoes the first drying, which made the drops invisible and gave them tag 0. The old drip
    // cycles must be stopped before startDrips, or each drop would run two at once.
    for (pe::Sprite* drop : drops_) {
        drop->stopAllActions();
        drop->setVisible(true);
        drop->setTag(1);
    }
    startDrips(10);
    removeFadedExtra();
    burst(toolComplete_, soapLayerAt());
    maskLayer_->setOpacity(0);
    hide(maskLayer_);
    hide(showerTool_);
    playPraise();
    show(showerButton_);
    sendOff(showerButton_, kHandOverTime, kHomeRowY);
    towelButton_->setPosition(at(offRight(kHomeRowY)));
    slideIn(towelButton_, home());
    activeTool_ = kNoTool;
    phase_ = LimbPhase::SecondDrying;
}

// Nothing brings the layer back until the scene is built again.
void LimbSpa::removeFadedExtra() {
    if (p_.extraRole != ExtraRole::FadesAway || !extra_) return;
    hide(extra_);
    extra_->removeFromParentAndCleanup(true);
    // The node may be gone after its removal, so the pointer is cleared. The methods that use it
    // later test for null.
    extra_ = nullptr;
}

void LimbSpa::completeSteamer() {
    activeTool_ = kNoTool;
    progress_->stopAllActions();
    // A bar at 0 is what stops the steamer from being picked again.
    progress_->setPercentage(0);
    hide(progress_);
    hide(progressBack_);
    hide(steamerTool_);
    playPraise();
    // Without Centre the burst goes off where it was last placed, which was at the soap layer when
    // the second drying completed.
    burst(toolComplete_, p_.steamerBurst == SteamerBurst::Centre ? at(centre()) : toolComplete_->getPosition());
    scheduleSetDelayparticles(3);
    show(steamerButton_);
    steamerButton_->stopAllActions();
    phase_ = LimbPhase::Done;
}

void LimbSpa::reportSceneState(pe::trace::Object& state) const { state["phase"] = phase(); }

}  // namespace spa

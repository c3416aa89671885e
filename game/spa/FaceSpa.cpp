/*
 * Plays a face treatment as a fixed chain of phases, from soap through rinses, drying, pimples,
 * eyebrows and mask to the steamer. A touch picks a tool and sets activeTool_; each move goes to
 * that tool's drag method, which tests its own finish condition and then calls the matching
 * completion. The completion sends the old tool away, brings the next one in and advances phase_.
 * Progress is kept in the nodes themselves: tags on drops, pimples, hairs and layers, the opacity
 * of the soap and mask layers, and the percentage of the steamer's bar. The shower and towel serve
 * twice, so tags tell their passes apart.
 */
#include "spa/FaceSpa.h"

#include <cstdio>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Menu.h"
#include "overlays/Sounds.h"

namespace spa {
namespace {

// Each tool's working sound; the remover's pop and the tweezers' snip are
// the scene's own.
constexpr feel::ToolSound kToolSounds[] = {
    {kFaceSoap, sounds::kSquish},
    {kFaceShower, sounds::kWater},
    {kFaceTowel, sounds::kRub},
    {kFaceBrush, sounds::kBrush},
    {kFaceSteamer, sounds::kSteam},
};

constexpr const char* kPopSound = "PimplePop.mp3";
constexpr const char* kCutSound = "eyebrocut.mp3";
constexpr const char* kPluckFrames[] = {"boy_backspa_eyebrow_mover_1.png", "boy_backspa_eyebrow_mover_2.png"};
constexpr float kPluckFrameTime = 0.2f;
constexpr pe::Vec2 kGone{-2000, -2000};  // a popped pimple, out of every tool's reach
// The soap and mask phases hand over, and the released steamer rests, on
// the framework's home row in both scenes (the girl's other hand-overs use
// her own home row, p_.homeY).
constexpr int kWiped = 0;    // a drop's tag once wiped; a pimple's once popped; a hair's once plucked
constexpr int kRewetted = 1; // a drop's tag after the second rinse
// Read to tell the two passes of a shared tool apart: dragRinse looks at the mask layer's tag,
// dragTowel at the towel button's. It has the same value as kRewetted, but the two sit on
// different nodes and are never compared.
constexpr int kDone = 1;     // the towel button after the first drying, the mask layer after the mask
constexpr int kFirstRinseFall = 20, kSecondRinseFall = 10;

// The pulse of a pimple marker on every move of the remover.
pe::FiniteTimeAction* pimplePulse() { return seq({pe::ScaleTo::create(0.5f, 1), pe::ScaleTo::create(1, 1.2f)}); }

}  // namespace

FaceSpa::FaceSpa(const FaceSpaParams& params) : SpaScene(params.scene, kToolSounds), p_(params) {}

// --- set-up -------------------------------------------------------------------------

void FaceSpa::createSceneNodes() {
    // The list decides which nodes exist as well as their order. A tool must come before the
    // particles attached to it: ShowerSpray reads the shower tool's size and SteamerAir the
    // steamer tool's.
    for (FaceNode node : p_.creationOrder) createNode(node);
    bringFaceToLife();
}

// Everything that lies on the face moves with it.
void FaceSpa::bringFaceToLife() {
    // Runs after the whole creation loop because the node pointers are handed over by value; a
    // sprite made later would not be carried along with the face.
    CharacterFace& face = bringToLife(body_, {eyeBacking_, eyes_, bodyCloth_, eyeCloth_, dust_, soapLayer_, maskLayer_});
    for (auto* group : {&pimples_, &popMarks_, &pimpleMarkers_})
        for (pe::Sprite* s : *group) face.carry(s);
    for (pe::Sprite* s : hairs_) face.carry(s);
    for (pe::Sprite* s : drops_) face.carry(s);
}

pe::Node* FaceSpa::heldTool() const {
    switch (activeTool_) {
        case kFaceSoap: return soapTool_;
        case kFaceShower: return showerTool_;
        case kFaceTowel: return towelTool_;
        case kFaceRemover: return removerTool_;
        case kFaceMover: return moverTool_;
        // The brush has no separate sprite to drag: the button itself follows the finger, so it is
        // also the held tool.
        case kFaceBrush: return brushButton_;
        case kFaceSteamer: return steamerTool_;
        default: return nullptr;
    }
}

// Turns one entry of the creation order into its node. A kind that is not listed is not assigned
// here, which is why later code tests dust_, removerButton_ and moverButton_ before using them.
void FaceSpa::createNode(FaceNode node) {
    const FaceSpaNodes& n = p_.nodes;
    switch (node) {
        case FaceNode::Body: body_ = addSprite(n.body); break;
        case FaceNode::EyeBacking: eyeBacking_ = addSprite(n.eyeBacking); break;
        case FaceNode::Eyes: eyes_ = addSprite(n.eyes); break;
        case FaceNode::BodyCloth: bodyCloth_ = addSprite(n.bodyCloth); break;
        case FaceNode::Footer: footer_ = addSprite(n.footer); break;
        case FaceNode::EyeCloth: eyeCloth_ = addSprite(n.eyeCloth); break;
        case FaceNode::Pimples: createPimples(); break;
        case FaceNode::PopMarks: createPopMarks(); break;
        case FaceNode::PimpleBurst: pimpleBurst_ = addParticles("New_pimple.plist", at(centre()), 0, true); break;
        case FaceNode::Hairs: createHairs(); break;
        case FaceNode::Dust: dust_ = addSprite(n.dust); break;
        case FaceNode::SoapButton:
            soapButton_ = addSprite(n.soapButton);
            soapButton_->runAction(moveTo(1, home()));
            break;
        case FaceNode::SoapTool: createSoapTools(); break;
        case FaceNode::ShowerButton: showerButton_ = addSprite(n.showerButton); break;
        // The soap and mask layers have to start at opacity 0: pickSoap and pickBrush take 0 to
        // mean that the covering has not begun, and bake only then.
        case FaceNode::SoapLayer: soapLayer_ = addSprite(n.soapLayer); break;
        case FaceNode::ShowerTool: showerTool_ = addSprite(n.showerTool); break;
        case FaceNode::TowelButton: towelButton_ = addSprite(n.towelButton); break;
        case FaceNode::TowelTool: towelTool_ = addSprite(n.towelTool); break;
        case FaceNode::ShowerSpray:
            addParticles("shower_view1_particle.plist", n.sprayAt.in(showerTool_->getContentSize()), -1, false,
                         showerTool_);
            break;
        case FaceNode::Drops: createDrops(); break;
        case FaceNode::RemoverTip: removerTip_ = addSprite(n.removerTip); break;
        case FaceNode::RemoverTool: removerTool_ = addSprite(n.removerTool); break;
        case FaceNode::RemoverButton: removerButton_ = addSprite(n.removerButton); break;
        case FaceNode::MoverTip: moverTip_ = addSprite(n.moverTip); break;
        case FaceNode::MoverTool: moverTool_ = addSprite(n.moverTool); break;
        case FaceNode::MoverButton: moverButton_ = addSprite(n.moverButton); break;
        case FaceNode::MaskLayer: maskLayer_ = addSprite(n.maskLayer); break;
        case FaceNode::BrushButton: brushButton_ = addSprite(n.brushButton); break;
        case FaceNode::MaskBottle: maskBottle_ = addSprite(n.maskBottle); break;
        case FaceNode::SteamerTool: steamerTool_ = addSprite(n.steamerTool); break;
        case FaceNode::SteamerButton: steamerButton_ = addSprite(n.steamerButton); break;
        case FaceNode::SteamerAir: {
            // Places the air at the middle of the tool, in the tool's own coordinates: a 200 by
            // 100 sprite gives (100, 50).
            pe::Size s = steamerTool_->getContentSize();
            addParticles("drier.plist", {s.width / 2, s.height / 2}, 0, false, steamerTool_);
            break;
        }
        case FaceNode::ProgressBar: createProgressBar(); break;
        case FaceNode::Bursts: createBursts(); break;
    }
}

// The soap tool sprite slides in beside its button and then waits, hopping.
void FaceSpa::createSoapTools() {
    soapTool_ = addSprite(p_.nodes.soapTool);
    pe::Vec2 rest{cx(), p_.soapRestY};
    // The slide takes 1 s and runs side by side with the idle action below, whose leading delay of
    // 1 s keeps the two from moving the sprite at once. In the endless variant the delay is inside
    // the loop, so the tool also rests for 1 s between rounds.
    soapTool_->runAction(moveTo(1, rest));
    if (p_.soapIdle == SoapIdle::ShowThenHintBounce) {
        soapTool_->runAction(seq({delay(1), showAction(), hintBounce(rest)}));
    } else {
        soapTool_->runAction(pe::RepeatForever::create(seq({delay(1), pe::JumpTo::create(8, rest, 10, 20)})));
    }
}

void FaceSpa::createPimples() {
    for (int i = 0; i < kFacePimples; ++i) {
        pimples_[i] = addSprite(p_.nodes.pimple);
        pimples_[i]->setPosition(fromCentre(p_.pimples[i]));
    }
}

// Index i ties a pimple, its pop mark and its marker to the same spot. dragRemover relies on this
// when it pops pimple i and works on marker i.
void FaceSpa::createPopMarks() {
    for (int i = 0; i < kFacePimples; ++i) {
        popMarks_[i] = addSprite(p_.nodes.popMark);
        popMarks_[i]->setPosition(fromCentre(p_.pimples[i]));
        pimpleMarkers_[i] = addSprite(p_.nodes.pimpleMarker);
        pimpleMarkers_[i]->setPosition(fromCentre(p_.pimples[i]));
    }
}

void FaceSpa::createHairs() {
    for (int i = 0; i < hairCount(); ++i) {
        char image[64];
        // The spec's image name is a printf pattern, and the numbers start at 1: hair 0 loads
        // image 1. A name longer than 63 characters would be cut off by snprintf.
        std::snprintf(image, sizeof image, p_.nodes.hair.image, i + 1);
        SpriteSpec desc = p_.nodes.hair;
        // Points at this turn's local buffer, so the changed spec must not be kept beyond the loop
        // body.
        desc.image = image;
        hairs_[i] = addSprite(desc);
        hairs_[i]->setPosition(fromCentre(p_.hairs[i]));
    }
}

void FaceSpa::createDrops() {
    for (int i = 0; i < kFaceDrops; ++i) {
        drops_[i] = addSprite(p_.nodes.drop);
        drops_[i]->setPosition(fromCentre(p_.drops[i]));
    }
}

// Looks the nodes up at the time of the call and keeps the order of the items. The same list is
// used twice on a pick, first to ask whether the bake can start and then for the bake itself.
std::vector<pe::Node*> FaceSpa::bakeNodes(std::span<const FaceBake> items) const {
    std::vector<pe::Node*> out;
    for (FaceBake item : items) {
        switch (item) {
            case FaceBake::Background: out.push_back(background_); break;
            case FaceBake::Body: out.push_back(body_); break;
            case FaceBake::BodyCloth: out.push_back(bodyCloth_); break;
            case FaceBake::Footer: out.push_back(footer_); break;
            case FaceBake::Dust: out.push_back(dust_); break;
            case FaceBake::SoapButton: out.push_back(soapButton_); break;
            case FaceBake::MaskBottle: out.push_back(maskBottle_); break;
            case FaceBake::NavActivities: out.push_back(navItem(kNavActivities)); break;
            case FaceBake::NavNext: out.push_back(navItem(kNavNext)); break;
            case FaceBake::NavPrevious: out.push_back(navItem(kNavPrevious)); break;
            case FaceBake::EyeCloth: out.push_back(eyeCloth_); break;
            case FaceBake::PimplesAndHairs:
                // Interleaves by index: pimple 0, hair 0, pimple 1, hair 1 and so on. Once i
                // reaches hairCount() only pimples follow.
                for (int i = 0; i < kFacePimples; ++i) {
                    out.push_back(pimples_[i]);
                    if (i < hairCount()) out.push_back(hairs_[i]);
                }
                break;
            case FaceBake::PopMarks: out.insert(out.end(), popMarks_.begin(), popMarks_.end()); break;
        }
    }
    return out;
}

// --- touch began: picking a tool ---------------------------------------------------------

bool FaceSpa::onTouchBegan(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    // Each test stands alone; the guards keep the tools apart in practice.
    if (touched(soapTool_, p) && soapButton_->getTag() != 1 && readyToBake(bakeNodes(p_.soapBake))) pickSoap(p);
    if (touched(showerButton_, p)) pickShower();
    if (touched(towelButton_, p)) pickTowel();
    if (touched(removerHandle(), p)) pickRemover(p);
    if (touched(moverHandle(), p)) pickMover(p);
    if (touched(brushButton_, p) && readyToBake(bakeNodes(p_.maskBake))) pickBrush();
    // completeSteamer leaves the button shown and the bar at 0, so the percentage test is what
    // keeps a finished steamer from being picked again.
    if (touched(steamerButton_, p) && progress_->getPercentage() != 0) pickSteamer();
    // Claims the touch even when no tool was hit; without this the moved and ended calls would not
    // follow. The brush needs that, as it stays active between touches.
    return true;
}

void FaceSpa::pickSoap(pe::Vec2 p) {
    playTap();
    show(soapButton_);
    // Ends the idle hopping, which would otherwise go on setting the position against the finger.
    soapTool_->stopAllActions();
    soapButton_->setPosition(home());
    activeTool_ = kFaceSoap;
    if (p_.soapPickMovesBrush) moveBrushTo({p.x, p.y + 50});
    raise(soapTool_);
    // The bake happens once, when the phase starts; a later pick goes on
    // with the same strokes and visited marks.
    if (soapLayer_->getOpacity() == 0)
        canvasBake(bakeNodes(p_.soapBake), [this] { soapLayer_->setOpacity(255); });
}

// Used for both rinses. Nothing about the pass is stored here; dragRinse works it out from the
// mask layer's tag.
void FaceSpa::pickShower() {
    playTap();
    hide(showerButton_);
    takeUp(showerTool_, showerButton_->getPosition());
    raise(showerTool_);
    activeTool_ = kFaceShower;
}

void FaceSpa::pickTowel() {
    playTap();
    hide(towelButton_);
    takeUp(towelTool_, home());
    raise(towelTool_);
    activeTool_ = kFaceTowel;
}

void FaceSpa::pickRemover(pe::Vec2 p) {
    playTap();
    activeTool_ = kFaceRemover;
    if (removerButton_ && !p_.toolSpritesArePicked) hide(removerButton_);
    // The same offset as in dragRemover, so the tool does not jump on the first move. A touch at
    // (300, 200) puts it at (240, 260), up and to the left of the finger.
    takeUp(removerTool_, {p.x - 60, p.y + 60});
    raise(removerTool_);
    show(removerTip_);  // it stays fully transparent: only its box matters
    // All the marks are shown at the pick, not one by one as pimples pop. Neither releaseRemover
    // nor completePimples hides them again.
    for (pe::Sprite* mark : popMarks_) show(mark);
}

void FaceSpa::pickMover(pe::Vec2 p) {
    playTap();
    activeTool_ = kFaceMover;
    if (!p_.toolSpritesArePicked) {
        moverButton_->stopAllActions();
        hide(moverButton_);
    }
    if (p_.moverTipShown) {
        // Only a starting place: the first move puts the tip at dragMover's own offset.
        moverTip_->setPosition(p.x - 60, p.y + 10);
        show(moverTip_);
    }
    takeUp(moverTool_, p);
    if (p_.moverRisesWhenPicked) raise(moverTool_);
}

void FaceSpa::pickBrush() {
    playTap();
    brushButton_->stopAllActions();
    show(maskLayer_);
    raise(brushButton_);
    activeTool_ = kFaceBrush;
    canvas_->setVisible(true);
    // Opacity 0 means the mask has not been started. The callback raises it to 255 after the bake,
    // so picking the brush again does not bake a second time and the strokes made so far stay.
    if (maskLayer_->getOpacity() == 0)
        canvasBake(bakeNodes(p_.maskBake), [this] { maskLayer_->setOpacity(255); });
}

void FaceSpa::pickSteamer() {
    playTap();
    hide(steamerButton_);
    if (p_.steamerPickStopsButton) steamerButton_->stopAllActions();
    takeUp(steamerTool_);  // it stays where it lies until the first move
    raise(steamerTool_);
    activeTool_ = kFaceSteamer;
    // The bar appears with the first pick and stays shown when the steamer is let go early;
    // completeSteamer hides it.
    show(progress_);
    show(progressBack_);
}

// --- touch moved: using the tool ------------------------------------------------------------

void FaceSpa::onTouchMoved(pe::Touch* touch, pe::Event*) {
    pe::Vec2 p = toScene(touch);
    // Each completion changes phase_, so comparing it before and after the drag gives one place
    // for the smile. A new completion that leaves phase_ alone would get none.
    FacePhase before = phase_;
    switch (activeTool_) {
        case kFaceSoap: dragSoap(touch, p); break;
        case kFaceShower: dragRinse(p); break;
        case kFaceTowel: dragTowel(p); break;
        case kFaceRemover: dragRemover(p); break;
        case kFaceMover: dragMover(p); break;
        case kFaceBrush: dragBrush(touch, p); break;
        case kFaceSteamer: dragSteamer(p); break;
        default: break;
    }
    if (phase_ != before) smileAtPhaseDone();
}

void FaceSpa::dragSoap(pe::Touch* touch, pe::Vec2 p) {
    soapTool_->setPosition(p);
    soapTool_->stopAllActions();
    // The stroke has three outcomes that matter here: a miss takes the eye cloth off and gets no
    // reaction, a hit gets both, and a hit that reaches the threshold also ends the phase.
    Stroke s = coverStroke(touch, soapTool_, soapLayer_, p_.soapThreshold);
    eyeClothWhile(s != Stroke::Missed);
    if (s != Stroke::Missed) react(reactions::kSoap);
    if (s == Stroke::Reached) completeSoap();
}

// A rinse fades its layer (and the dust with the soap) by one step per move
// over it; the move that finds it at 1 completes the rinse.
void FaceSpa::dragRinse(pe::Vec2 p) {
    showerTool_->setPosition(p);
    // completeMask sets this tag, so until the mask is finished the shower works on the soap
    // layer.
    bool rinsingMask = maskLayer_->getTag() == kDone;
    pe::Sprite* layer = rinsingMask ? maskLayer_ : soapLayer_;
    bool over = meets(showerTool_, layer);
    // Comes before the early return so that a move off the layer is passed on too.
    eyeClothWhile(over);
    if (!over) return;
    react(reactions::kShower);
    std::uint8_t o = layer->getOpacity();
    // From 255, 254 moves over the layer bring it down to 1 and the 255th completes the rinse. At
    // 0 neither branch applies, so a shower over a layer that was never covered changes nothing.
    if (o >= 2) {
        layer->setOpacity(o - 1);
        // Steps down together with the soap layer and has no lower limit of its own, so the dust
        // must start no fainter than that layer.
        if (!rinsingMask && dust_) dust_->setOpacity(dust_->getOpacity() - 1);
        worked();
    } else if (o == 1) {
        rinsingMask ? completeSecondRinse() : completeFirstRinse();
    }
}

void FaceSpa::dragTowel(pe::Vec2 p) {
    towelTool_->setPosition(p);
    bool wiped = false;
    for (pe::Sprite* drop : drops_) {
        if (!meets(drop, towelTool_)) continue;
        if (drop->getTag() != kWiped) worked();  // a drop wiped before is no progress
        drop->setVisible(false);
        drop->setTag(kWiped);
        wiped = true;
    }
    if (wiped) react(reactions::kTickle);
    if (p_.towelShowsEyeCloth && wiped) show(eyeCloth_);
    // Tested on every move, not just on those that wipe a drop. The tags stay at 0 after the first
    // drying; completeSecondRinse has to reset them before the towel comes back.
    if (allTagged(drops_, kWiped)) {
        bool secondOffered = towelButton_->getTag() == kDone;
        // Once the second drying is on offer, a bar at 0 blocks the completion, so the bar must
        // still be filled when this phase ends.
        if (secondOffered && progress_->getPercentage() != 0) return completeSecondDrying();
        if (!secondOffered) return completeFirstDrying();
    }
    // Reached only when no drying was completed; both completions hide the cloth themselves.
    if (!p_.towelShowsEyeCloth) hide(eyeCloth_);
}

void FaceSpa::dragRemover(pe::Vec2 p) {
    removerTool_->setPosition(p.x - 60, p.y + 60);
    // The tip is what pops pimples, not the tool sprite. For a touch at (300, 200) the tool is at
    // (240, 260) and the tip at (180, 253).
    removerTip_->setPosition(p.x - 120, p.y + 53);
    if (p_.removerAndMoverHideEyeCloth) hide(eyeCloth_);
    removerTool_->stopAllActions();
    for (int i = 0; i < kFacePimples; ++i) {
        // Each move starts a new pulse; those of successive moves overlap.
        pimpleMarkers_[i]->runAction(pimplePulse());
        if (!meets(removerTip_, pimples_[i])) continue;
        pimples_[i]->setVisible(false);
        show(pimpleMarkers_[i]);
        pimpleMarkers_[i]->setVisible(false);
        pimples_[i]->setTag(kWiped);
        playSound(kPopSound);
        react(reactions::kPop);
        if (p_.praisePerPop) playPraise();
        // The burst has to read the position before the next line moves the pimple to kGone, or it
        // would go off outside the scene.
        burst(pimpleBurst_, pimples_[i]->getPosition());
        pimples_[i]->setPosition(kGone);
    }
    // Stands after the loop so that one move can pop several pimples and the last of them still
    // ends the phase once.
    if (allTagged(pimples_, kWiped)) completePimples();
}

void FaceSpa::dragMover(pe::Vec2 p) {
    if (moverButton_) moverButton_->stopAllActions();
    moverTool_->setPosition(p);
    // Hairs are tested against this tip, which sits up and to the left of the finger: a touch at
    // (300, 200) puts it at (250, 220).
    moverTip_->setPosition(p.x - 50, p.y + 20);
    if (p_.removerAndMoverHideEyeCloth) hide(eyeCloth_);
    pluck_ = pe::Animation::createWithImageFiles({kPluckFrames[0], kPluckFrames[1]}, kPluckFrameTime);
    for (int i = 0; i < hairCount(); ++i) {
        // A plucked hair keeps a one-point box that the tip can still meet:
        // it is not plucked again (no cut, no pluck).
        if (hairs_[i]->getTag() == kWiped || !meets(moverTip_, hairs_[i])) continue;
        // One round shows two frames of 0.2 s each, 0.4 s in all; with pluckRepeats at 2 the tool
        // would snip for 0.8 s.
        moverTool_->runAction(pe::Repeat::create(pe::Animate::create(pluck_.get()), p_.pluckRepeats));
        hide(hairs_[i]);
        playSound(kCutSound);
        react(reactions::kPluck);
        hairs_[i]->setTag(kWiped);
    }
    // Only the first hairCount() entries are checked. Any slots after them get no sprite and no
    // tag, and counting them would keep the phase from ending.
    if (allTagged({hairs_.data(), static_cast<size_t>(hairCount())}, kWiped)) completeEyebrows();
}

void FaceSpa::dragBrush(pe::Touch* touch, pe::Vec2 p) {
    brushButton_->setPosition(p);
    brushButton_->stopAllActions();
    Stroke s = coverStroke(touch, brushButton_, maskLayer_, p_.maskThreshold);
    eyeClothWhile(s != Stroke::Missed);
    if (s != Stroke::Missed) react(reactions::kMask);
    if (s == Stroke::Reached) completeMask();
}

// The bar drains by one per move; the move that finds it at 1 completes.
void FaceSpa::dragSteamer(pe::Vec2 p) {
    steamerTool_->setPosition(p);
    // There is no hit test for the steamer: a move anywhere on the screen counts as steaming and
    // covers the eyes.
    show(eyeCloth_);
    react(reactions::kSteam);
    float pct = progress_->getPercentage();
    // From 100, 99 moves bring the bar down to 1 and the hundredth completes. The equality test
    // below needs a whole starting value; steps of 1 from 50.5 would pass it by.
    if (pct > 1) {
        progress_->setPercentage(pct - 1);
        worked();
    } else if (pct == 1) {
        completeSteamer();
    }
}

// --- touch ended: putting the tool back -----------------------------------------------------

void FaceSpa::onTouchEnded(pe::Touch*, pe::Event*) {
    // The rinse, drying, pimple, eyebrow and steamer completions clear activeTool_ during the
    // move, so lifting the finger afterwards falls to the default and does not bring the finished
    // tool back.
    switch (activeTool_) {
        case kFaceSoap: releaseSoap(); break;
        case kFaceShower: releaseWashTool(showerTool_, showerButton_); break;
        case kFaceTowel: releaseWashTool(towelTool_, towelButton_); break;
        case kFaceRemover: releaseRemover(); break;
        case kFaceMover: releaseMover(); break;
        case kFaceBrush: releaseBrush(); break;
        case kFaceSteamer: releaseSteamer(); break;
        default: break;
    }
}

void FaceSpa::releaseSoap() {
    hide(eyeCloth_);
    activeTool_ = kNoTool;
    putBack(soapTool_, {cx(), p_.soapRestY});
}

// The shower and the towel share this because both have a button apart from the dragged sprite. It
// leaves opacities and tags alone, so the next pick carries on from there.
void FaceSpa::releaseWashTool(pe::Node* tool, pe::Node* button) {
    hide(eyeCloth_);
    activeTool_ = kNoTool;
    releaseWithButton(tool, button, home());
}

void FaceSpa::releaseRemover() {
    hide(eyeCloth_);
    activeTool_ = kNoTool;
    if (p_.toolSpritesArePicked) {
        removerTip_->runAction(moveTo(kHandOverTime, home()));
        putBack(removerTool_, home());  // the remover stays shown: it is its own button
    } else {
        // With a separate button the tool travels home unseen, and the button reappears after the
        // same kHandOverTime, so the two are not shown together.
        hide(removerTool_);
        removerTool_->runAction(moveTo(kHandOverTime, home()));
        restartHintBounce(removerButton_, home(), kHandOverTime);
        removerButton_->runAction(seq({delay(kHandOverTime), showAction()}));
    }
    for (pe::Sprite* marker : pimpleMarkers_) {
        // dragRemover starts a pulse on every marker with each move; stopping them first keeps
        // leftover pulses from scaling the markers after they are hidden.
        marker->stopAllActions();
        hide(marker);
    }
}

void FaceSpa::releaseMover() {
    hide(eyeCloth_);
    activeTool_ = kNoTool;
    moverTip_->stopAllActions();
    if (p_.moverTipShown) moverTip_->runAction(moveTo(kHandOverTime, home()));  // it rests there, shown
    if (p_.toolSpritesArePicked) {
        putBack(moverTool_, home());
    } else {
        hide(moverTool_);
        moverTool_->runAction(moveTo(kHandOverTime, home()));
        restartHintBounce(moverButton_, home(), kHandOverTime);
        moverButton_->runAction(seq({delay(kHandOverTime), showAction()}));
    }
}

// The brush stays the held tool: the next drag anywhere brings it back
// under the finger without a new pick.
void FaceSpa::releaseBrush() {
    brushButton_->setPosition(home());
    hide(eyeCloth_);
    putBack(brushButton_, home());
}

// Released before the bar has drained; the eye cloth keeps its scale.
void FaceSpa::releaseSteamer() {
    // At 0 the steamer is finished and completeSteamer has already put everything away; going on
    // would start the button's hint bounce again.
    if (progress_->getPercentage() == 0) return;
    pe::Vec2 rest{cx(), kHomeRowY};
    hide(steamerTool_);
    activeTool_ = kNoTool;
    show(steamerButton_);
    steamerButton_->stopAllActions();
    // The hidden tool has to get back to the button's place, because pickSteamer takes it up
    // wherever it lies.
    steamerTool_->runAction(moveTo(kHandOverTime, rest));
    steamerButton_->runAction(seq({delay(kHandOverTime), hintBounce(rest)}));
}

// --- completions ------------------------------------------------------------------------------

void FaceSpa::leave(pe::Node* n, float y) { sendOff(n, kHandOverTime, y); }

void FaceSpa::enter(pe::Node* n, float y) { slideIn(n, {cx(), y}); }

// Counts the bursts it sets off for the scene report. The completions below hold eight calls, two
// of them in completeSteamer; the soap and mask completions do not call it.
void FaceSpa::toolBurst(pe::Vec2 where) {
    burst(toolComplete_, where);
    ++toolBursts_;
}

void FaceSpa::completeSoap() {
    finishCoveringPhase();
    hide(eyeCloth_);
    sendHomeThenOff(soapTool_, {cx(), kHomeRowY}, kHomeRowY);
    leave(soapButton_, kHomeRowY);
    enter(showerButton_, kHomeRowY);
    phase_ = FacePhase::FirstRinse;
}

// Each drop waits its own time, swells, runs `fall` points down and
// vanishes, over and over.
void FaceSpa::startTrickle(float fall) {
    // Each cycle gets the drop's original place, not its current one, so the second trickle does
    // not start from where the first had let the drops run.
    for (int i = 0; i < kFaceDrops; ++i) startDripCycle(drops_[i], fromCentre(p_.drops[i]), fall);
}

void FaceSpa::completeFirstRinse() {
    activeTool_ = kNoTool;
    startTrickle(kFirstRinseFall);
    hide(eyeCloth_);
    soapLayer_->setOpacity(0);  // the dust stays at its last step
    hide(showerTool_);
    playPraise();
    // pickShower hid the button while the tool was in use; it must be shown again to be seen
    // leaving.
    show(showerButton_);
    hide(soapLayer_);
    showerButton_->setTag(kDone);
    // Stops whatever the buttons are still running, such as a hint bounce, before the moves below;
    // a stop placed after them would cancel the moves too.
    showerButton_->stopAllActions();
    towelButton_->stopAllActions();
    toolBurst(p_.rinseBurstsAtLayer ? soapLayer_->getPosition() : at(centre()));
    leave(showerButton_, p_.homeY);
    enter(towelButton_, p_.homeY);
    phase_ = FacePhase::FirstDrying;
}

// The towel tool sprite goes home, vanishes and leaves; so does its button.
void FaceSpa::completeFirstDrying() {
    activeTool_ = kNoTool;
    hide(eyeCloth_);
    towelButton_->stopAllActions();
    show(towelButton_);
    // From here on dragTowel takes a full set of wiped drops as the second drying.
    towelButton_->setTag(kDone);
    playPraise();
    toolBurst(at(centre()));
    towelTool_->runAction(seq({moveTo(kHandOverTime, home()), hideAction(), moveTo(1, offLeft(p_.homeY))}));
    leave(towelButton_, p_.homeY);
    // The handle is the node a touch is tested against when the remover is picked, so the sprite
    // that slides in is the one that can be taken.
    enter(removerHandle(), p_.homeY);
    phase_ = FacePhase::Pimples;
}

void FaceSpa::completePimples() {
    activeTool_ = kNoTool;
    for (int i = 0; i < kFacePimples; ++i) {
        hide(pimples_[i]);
        hide(pimpleMarkers_[i]);
        pimpleMarkers_[i]->stopAllActions();
        pimpleMarkers_[i]->setVisible(true);
    }
    removerTool_->stopAllActions();
    playPraise();
    show(removerTool_);
    hide(removerTip_);
    toolBurst(at(centre()));
    removerTool_->runAction(moveTo(kHandOverTime, home()));
    depart(removerTool_, seq({delay(0.3f), moveTo(1, offLeft(p_.homeY)), hideAction()}));
    hide(eyeCloth_);
    enter(moverHandle(), p_.homeY);
    phase_ = FacePhase::Eyebrows;  // the pop marks stay shown
}

void FaceSpa::completeEyebrows() {
    activeTool_ = kNoTool;
    for (int i = 0; i < hairCount(); ++i) hide(hairs_[i]);
    hide(eyeCloth_);
    playPraise();
    hide(moverTip_);
    moverTool_->stopAllActions();
    toolBurst(at(centre()));
    // Where the tool is its own button, one sprite goes home and then leaves. Otherwise the tool
    // vanishes at home and the button takes over: shown after 0.3 s, it slides for 1 s and is
    // hidden at 1.3 s.
    if (p_.toolSpritesArePicked) {
        moverTool_->runAction(moveTo(kHandOverTime, home()));
        depart(moverTool_, seq({delay(0.3f), moveTo(1, offLeft(p_.homeY)), hideAction()}));
    } else {
        moverTool_->runAction(seq({moveTo(kHandOverTime, home()), hideAction()}));
        depart(moverButton_, seq({delay(0.3f), showAction(), moveTo(1, offLeft(p_.homeY)), hideAction()}));
    }
    maskBottle_->stopAllActions();
    show(maskBottle_);
    maskBottle_->runAction(moveTo(1.2f, home()));  // the bottle is no tool: no bounce
    enter(brushButton_, p_.homeY);
    phase_ = FacePhase::Mask;
}

void FaceSpa::completeMask() {
    finishCoveringPhase();
    maskBottle_->stopAllActions();
    brushButton_->stopAllActions();
    sendHomeThenOff(brushButton_, {cx(), kHomeRowY}, kHomeRowY);
    leave(maskBottle_, kHomeRowY);
    if (p_.maskHidesPopMarks)
        for (pe::Sprite* mark : popMarks_) hide(mark);
    show(showerButton_);
    hide(eyeCloth_);
    // Switches dragRinse from the soap layer to the mask layer. Without it the second rinse would
    // act on the soap layer, already at 0, and never finish.
    maskLayer_->setTag(kDone);
    // The button left the scene after the first rinse. At twice the window's width it waits beyond
    // the right edge, 960 for a width of 480, and slides in from there.
    showerButton_->setPosition(2 * win_.width, kHomeRowY);
    enter(showerButton_, kHomeRowY);
    phase_ = FacePhase::SecondRinse;
}

void FaceSpa::completeSecondRinse() {
    activeTool_ = kNoTool;
    for (pe::Sprite* drop : drops_) {
        // The drips of the first rinse run without end, so they are stopped before startTrickle
        // begins new ones; the other way round the new drips would be stopped.
        drop->stopAllActions();
        drop->setVisible(true);
        // Clears the wiped state of the first drying; otherwise the towel's first move would find
        // all drops wiped and complete at once.
        drop->setTag(kRewetted);
    }
    startTrickle(kSecondRinseFall);
    playPraise();
    hide(eyeCloth_);
    maskLayer_->setOpacity(0);
    hide(maskLayer_);
    hide(showerTool_);
    show(showerButton_);
    toolBurst(p_.rinseBurstsAtLayer ? maskLayer_->getPosition() : at(centre()));
    showerButton_->setTag(kDone);
    showerButton_->stopAllActions();
    towelButton_->stopAllActions();
    leave(showerButton_, p_.homeY);
    // The first drying sent this button away, so it is put back at the waiting place before it
    // enters again.
    towelButton_->setPosition(waiting());
    enter(towelButton_, p_.homeY);
    phase_ = FacePhase::SecondDrying;
}

void FaceSpa::completeSecondDrying() {
    activeTool_ = kNoTool;
    hide(eyeCloth_);
    towelButton_->stopAllActions();
    show(towelButton_);
    toolBurst(at(centre()));
    playPraise();
    towelTool_->runAction(seq({moveTo(kHandOverTime, home()), hideAction(), moveTo(1, offLeft(p_.homeY))}));
    leave(towelButton_, p_.homeY);
    enter(steamerButton_, p_.homeY);
    phase_ = FacePhase::Steamer;
}

void FaceSpa::completeSteamer() {
    activeTool_ = kNoTool;
    progress_->stopAllActions();
    // The 0 also serves as the finished flag: it stops a new pick in onTouchBegan and makes
    // releaseSteamer return early.
    progress_->setPercentage(0);
    hide(progress_);
    hide(progressBack_);
    playPraise();
    toolBurst(at(centre()));
    steamerTool_->stopAllActions();
    hide(steamerTool_);
    hide(eyeCloth_);
    show(steamerButton_);
    steamerButton_->stopAllActions();
    toolBurst(at(centre()));
    scheduleSetDelayparticles(2);
    phase_ = FacePhase::Done;
}

// The phases that work on one spot: a pimple left, a hair left to pluck.
std::optional<hint::Gesture> FaceSpa::phaseHelp() const {
    const pe::Node* spot = nullptr;
    // Picks the first pimple whose tag is not kWiped, so popped ones, which now lie at kGone, are
    // not pointed at.
    if (phase_ == FacePhase::Pimples) spot = firstLeft(pimples_, kWiped);
    // Limited to the hairs that were created, as in dragMover.
    if (phase_ == FacePhase::Eyebrows) spot = firstLeft(std::span(hairs_).first(static_cast<size_t>(hairCount())), kWiped);
    if (!spot) return std::nullopt;
    return hint::Gesture{home(), spot->getPosition(), true};
}

void FaceSpa::reportSceneState(pe::trace::Object& state) const {
    state["phase"] = phase();
    state["toolBursts"] = toolBursts_;
}

}  // namespace spa

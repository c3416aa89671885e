// The back spa: ten phases with seven tools on a character lying face down.
//
//   1 soap (covering)         6 taking the stones off into the basket
//   2 shower (soap fades)     7 mask (covering)
//   3 towel (20 drops)        8 shower (mask fades)
//   4 pimple remover (7)      9 towel (20 drops again)
//   5 placing 6 hot stones   10 steamer (drains the bar)
//
// The girl's and the boy's back spas run this one piece of code; each hands
// it a BackSpaParams table with its node table, its positions and the few
// rules in which the two differ.
#pragma once

#include <array>
#include <span>

#include "spa/SpaScene.h"

namespace spa {

// Tool values of the back spas (the active tool).
enum BackSpaTool : int {
    kSoap = 0,
    kShower = 1,       // both shower phases
    kTowel = 2,        // both towel phases
    kRemover = 5,      // pimple remover
    kPlaceStone = 6,   // placing the stone with the next stone index
    kMaskBottle = 8,
    kSteamer = 9,
    kTakeOffStone = 10,  // 10 + k: taking stone k off (10..15)
};

// The phases in the order they are played (the dump's "phase").
enum class BackPhase : int {
    Soap = 1,
    FirstRinse,
    FirstDrying,
    Pimples,
    PlacingStones,
    TakingOffStones,
    Mask,
    SecondRinse,
    SecondDrying,
    Steamer,
    Done,  // the steamer is done
};

// What a canvas bake draws, in the order listed.
enum class BakeItem {
    Background, Body, Overlay, Footer, Dust, SoapButton, MaskButton,
    NavActivities, NavNext, NavPrevious,
    Pimples,   // pimples 0 to 6
    PopMarks,  // pop marks 0 to 6
};

// How the steamer drains the bar.
enum class SteamerEnd {
    // Lower by 1 while above 0; the move after the bar reaches 0 completes
    // (the 101st) and marks the steamer done with tag 1.
    AfterEmpty,
    // Lower by 1 while above 1; the move at 1 completes (the 100th).
    AtOne,
};

inline constexpr int kPimples = 7;
inline constexpr int kDrops = 20;
inline constexpr int kStones = 6;

// The node table of a back spa (creation order is fixed by the code; the
// images, positions, z-orders and initial states are these).
struct BackSpaNodes {
    SpriteSpec body, overlay, footer, dust;
    SpriteSpec pimple;          // image and z; at the pimple positions
    SpriteSpec removerButton, soapButton, soapTool, showerButton, soapLayer, showerTool;
    SpriteSpec towelButton, towelTool;
    SpriteSpec drop;            // image, anchor, state; at the drop positions
    SpriteSpec hintHand, removerTip, removerTool;
    SpriteSpec popMark, pimpleMarker;
    SpriteSpec stoneButton, basket;
    SpriteSpec stoneTarget;     // at the stone slots, tag = slot index
    SpriteSpec stone;           // "backspa_stone_%d.png", %d = 1..6
    SpriteSpec slotMarker;
    SpriteSpec basketTarget;
    SpriteSpec clock, hourHand, minuteHand;
    SpriteSpec maskLayer, maskTool, maskButton, steamerTool, steamerButton;
    bool removerButtonAfterTool;  // the remover button is created after the remover tool sprite
};

struct BackSpaParams {
    SpaSceneConfig scene;
    BackSpaNodes nodes;
    std::array<pe::Vec2, kPimples> pimples;  // offsets from the centre
    std::array<pe::Vec2, kDrops> drops;      // offsets from the centre
    float stoneSlotDx;                       // stone slots at (W/2 + dx, H/2 + y)
    std::array<float, kStones> stoneSlotDy;

    // soap
    int soapThreshold;
    bool soapPickMovesBrush;
    std::span<const BakeItem> soapBake;

    // placing the stones
    bool stonePickNeedsSixthUnplaced;  // the stone button is refused once stone 6 is placed
    bool raiseStoneWhilePlacing;       // the stone being placed rises to local z 10
    At basketRest;                     // where the basket and its target wait for stones
    At hintHandStart;                  // the hint hand waits here for the stones' rest
    At hintHandSwipe, hintHandBack;    // then swipes to the basket and jumps back, over and over

    // taking them off
    float basketTargetReturnTime;      // the basket target's way back after a drop, seconds
    float stoneButtonOffDelay, stoneButtonOffTime;  // once all six are off
    float maskOfferDelay, maskOfferTime;            // the mask tools slide in

    // mask
    int maskThreshold;
    bool maskPickUnderFinger;          // the pick puts the bottle under the finger at local z 100
    std::span<const BakeItem> maskBake;
    At maskReleaseTo;                  // where a released bottle bounces

    // steamer
    SteamerEnd steamerEnd;
};

class BackSpa : public SpaScene {
public:
    explicit BackSpa(const BackSpaParams& params);

    bool onTouchBegan(pe::Touch* touch, pe::Event* event) override;
    void onTouchMoved(pe::Touch* touch, pe::Event* event) override;
    void onTouchEnded(pe::Touch* touch, pe::Event* event) override;

    // 1..10 the phase being played, 11 once the steamer is done (for dumps).
    int phase() const { return static_cast<int>(phase_); }
    steps::Progress progress() const override { return progressOf(phase_, BackPhase::Done); }

protected:
    void createSceneNodes() override;
    void reportSceneState(pe::trace::Object& state) const override;
    std::optional<hint::Gesture> phaseHelp() const override;
    std::vector<pe::Node*> photoSubject() const override { return {body_}; }

private:
    // --- set-up ---
    void createBodyNodes();
    void createEarlyTools();
    void createDropsAndRemover();
    void createStoneNodes();
    void createLateTools();
    pe::Vec2 pimpleAt(int i) const;
    pe::Vec2 dropAt(int i) const;
    pe::Vec2 slotAt(int i) const;
    pe::Vec2 home() const { return {cx(), kHomeRowY}; }
    std::vector<pe::Node*> bakeNodes(std::span<const BakeItem> items) const;

    // --- picks (touch began) ---
    pe::Node* heldTool() const override;
    void pickSoap(pe::Vec2 p);
    void pickShower();
    void pickTowel();
    void pickRemover(pe::Vec2 p);
    void pickStoneButton();
    void pickStoneToTakeOff(int k);
    void pickMaskBottle(pe::Vec2 p);
    void pickSteamer();
    bool stoneButtonGuard() const;
    bool takeOffGuard() const;
    bool steamerGuard() const;

    // --- drags (touch moved) ---
    void dragSoap(pe::Touch* touch, pe::Vec2 p);
    void dragShower(pe::Vec2 p);
    void dragTowel(pe::Vec2 p);
    void dragRemover(pe::Vec2 p);
    void dragPlacingStone(pe::Vec2 p);
    void dragTakingOff(int k, pe::Vec2 p);
    void dragMaskBottle(pe::Touch* touch, pe::Vec2 p);
    void dragSteamer(pe::Vec2 p);
    void finaliseStonePlacement();

    // --- releases (touch ended) ---
    void releaseSoap();
    void releaseRemover();
    void releasePlacingStone();
    void releaseTakingOff(int k);
    void releaseMaskBottle();
    void releaseSteamer();

    // --- completions ---
    void completeSoap();
    void completeFirstRinse();
    void completeSecondRinse();
    void completeDrying(bool first);
    void completePimples();
    void completeStonesPlaced();
    void completeStonesOff();
    void completeMask();
    void completeSteamer();
    void startDripCycles(float fall);
    bool allStonesPlaced() const;
    pe::Vec2 soapLayerAt() const { return soapLayer_->getPosition(); }

    const BackSpaParams& p_;
    BackPhase phase_ = BackPhase::Soap;

    pe::Sprite *body_ = nullptr, *overlay_ = nullptr, *footer_ = nullptr, *dust_ = nullptr;
    std::array<pe::Sprite*, kPimples> pimples_{}, popMarks_{}, pimpleMarkers_{};
    pe::Sprite *removerButton_ = nullptr, *soapButton_ = nullptr, *soapTool_ = nullptr;
    pe::Sprite *showerButton_ = nullptr, *soapLayer_ = nullptr, *showerTool_ = nullptr;
    pe::Sprite *towelButton_ = nullptr, *towelTool_ = nullptr;
    std::array<pe::Sprite*, kDrops> drops_{};
    pe::Sprite *hintHand_ = nullptr, *removerTip_ = nullptr, *removerTool_ = nullptr;
    pe::Sprite *stoneButton_ = nullptr, *basket_ = nullptr, *basketTarget_ = nullptr;
    std::array<pe::Sprite*, kStones> stoneTargets_{}, stones_{}, slotMarkers_{};
    pe::Sprite *clock_ = nullptr, *hourHand_ = nullptr, *minuteHand_ = nullptr;
    pe::Sprite *maskLayer_ = nullptr, *maskTool_ = nullptr, *maskButton_ = nullptr;
    pe::Sprite *steamerTool_ = nullptr, *steamerButton_ = nullptr;
    pe::ParticleSystemQuad* pimpleBurst_ = nullptr;

    std::array<pe::Vec2, kStones> slots_{}, slotsCopy_{}, placedStones_{};
    int nextStone_ = 0;
    int lastStone_ = 0;
    int lastSlot_ = 0;
};

// The chain row's making of a back spa variant: its scene from the
// parameters, and the play of the back spa whose tools and pictures it uses
// (autoplay/Activities.h).
template <const BackSpaParams& (*Params)(), autoplay::Play (*PlayOf)()>
inline constexpr activities::Making backActivity{&paramScene<BackSpa, Params>, PlayOf};

}  // namespace spa

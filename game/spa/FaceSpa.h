// The face spa: nine phases with seven tools on a character's face.
//
//   1 soap (covering)              6 mask with the brush (covering)
//   2 shower (soap fades)          7 shower (mask fades)
//   3 towel (10 drops)             8 towel (10 drops again)
//   4 pimple remover (9 pimples)   9 steamer (drains the bar)
//   5 eyebrow mover (stray hairs)
//
// While water, soap, the brush or steam touches the face, the eye cloth
// covers the eyes. The girl's and the boy's face spas run this one piece of
// code; each hands it a FaceSpaParams table with its node table in creation
// order, its positions and the rules in which the two differ.
#pragma once

#include <array>
#include <span>

#include "engine/core/Action.h"
#include "spa/SpaScene.h"

namespace spa {

// Tool values of the face spas (the active tool).
enum FaceSpaTool : int {
    kFaceSoap = 0,
    kFaceShower = 1,   // both rinses
    kFaceTowel = 2,    // both dryings
    kFaceRemover = 3,  // pimple remover
    kFaceMover = 4,    // eyebrow mover
    kFaceBrush = 5,    // the mask brush; stays held after a release
    kFaceSteamer = 6,
};

// The phases in the order they are played (the dump's "phase").
enum class FacePhase : int {
    Soap = 1,
    FirstRinse,
    FirstDrying,
    Pimples,
    Eyebrows,
    Mask,
    SecondRinse,
    SecondDrying,
    Steamer,
    Done,  // the steamer is done
};

inline constexpr int kFacePimples = 9;
inline constexpr int kFaceDrops = 10;
inline constexpr int kMaxHairs = 8;

// The scene's own nodes, named by role; a scene lists them in the order it
// creates them (nodes of equal z draw in creation order).
enum class FaceNode {
    Body, EyeBacking, Eyes, BodyCloth, Footer, EyeCloth,
    Pimples,           // the nine pimples
    PopMarks,          // pop mark i then pimple marker i, for each pimple
    PimpleBurst,
    Hairs,             // the stray eyebrow hairs
    Dust,
    SoapButton, SoapTool, ShowerButton, SoapLayer, ShowerTool, TowelButton, TowelTool,
    ShowerSpray,       // emitter, child of the shower tool sprite
    Drops,             // the ten water drops
    RemoverTip, RemoverTool, RemoverButton,
    MoverTip, MoverTool, MoverButton,
    MaskLayer, BrushButton, MaskBottle, SteamerTool, SteamerButton,
    SteamerAir,        // emitter, child of the steamer tool sprite
    ProgressBar,       // background and bar
    Bursts,            // tool-complete and phase-complete
};

// What a canvas bake draws, in the order listed.
enum class FaceBake {
    Background, Body, BodyCloth, Footer, Dust, SoapButton, MaskBottle,
    NavActivities, NavNext, NavPrevious, EyeCloth,
    PimplesAndHairs,  // pimple 0, hair 0, pimple 1, hair 1, ... then the pimples left over
    PopMarks,         // pop marks 0 to 8
};

// How the soap tool sprite waits after its slide-in at set-up.
enum class SoapIdle {
    ShowThenHintBounce,  // after 1 s: shown, then the hint bounce
    SlowHops,            // after 1 s, over and over: 20 hops in 8 s
};

// The node table of a face spa: images, positions, z-orders and initial
// states. Nodes a scene does not create (absent from its creation order)
// are left alone.
struct FaceSpaNodes {
    SpriteSpec body{}, eyeBacking{}, eyes{}, bodyCloth{}, footer{}, eyeCloth{};
    SpriteSpec pimple{}, popMark{}, pimpleMarker{};  // at the pimple positions
    SpriteSpec hair{};  // "eyebrows_%d.png", %d = 1..hairs; at the hair positions
    SpriteSpec dust{}, soapButton{}, soapTool{}, showerButton{}, soapLayer{}, showerTool{};
    SpriteSpec towelButton{}, towelTool{};
    SpriteSpec drop{};  // at the drop positions
    SpriteSpec removerTip{}, removerTool{}, removerButton{}, moverTip{}, moverTool{}, moverButton{};
    SpriteSpec maskLayer{}, brushButton{}, maskBottle{}, steamerTool{}, steamerButton{};
    At sprayAt;  // the shower spray in its parent: At over the shower tool's content size
};

struct FaceSpaParams {
    SpaSceneConfig scene;
    std::span<const FaceNode> creationOrder;
    FaceSpaNodes nodes;
    std::array<pe::Vec2, kFacePimples> pimples;  // offsets from the centre
    std::span<const pe::Vec2> hairs;             // offsets from the centre (at most kMaxHairs)
    std::array<pe::Vec2, kFaceDrops> drops;      // offsets from the centre

    float homeY;       // the footer row tools rest and enter on: (W/2, homeY)
    float soapRestY;   // where the soap tool sprite rests and bounces
    SoapIdle soapIdle;

    // picking
    bool soapPickMovesBrush;
    bool toolSpritesArePicked;  // the remover and the mover have no buttons: their sprites are touched
    int pickedZ;                // a picked tool rises to this z and stays there
    bool moverRisesWhenPicked;
    bool moverTipShown;         // the mover tip is seen beside the finger and rests visible at home
    bool steamerPickStopsButton;
    std::span<const FaceBake> soapBake;
    std::span<const FaceBake> maskBake;

    // covering
    int soapThreshold;
    int maskThreshold;

    // dragging
    bool towelShowsEyeCloth;          // every wipe shows the cloth (else: hidden at each event's end)
    bool removerAndMoverHideEyeCloth;
    bool praisePerPop;                // each popped pimple also plays a praise voice
    unsigned pluckRepeats;            // the pluck animation plays this many times per hit

    // completions
    bool rinseBurstsAtLayer;          // the rinses burst at the rinsed layer (else at the centre)
    bool maskHidesPopMarks;
};

class FaceSpa : public SpaScene {
public:
    explicit FaceSpa(const FaceSpaParams& params);

    bool onTouchBegan(pe::Touch* touch, pe::Event* event) override;
    void onTouchMoved(pe::Touch* touch, pe::Event* event) override;
    void onTouchEnded(pe::Touch* touch, pe::Event* event) override;

    // 1..9 the phase being played, 10 once the steamer is done (for dumps).
    int phase() const { return static_cast<int>(phase_); }
    steps::Progress progress() const override { return progressOf(phase_, FacePhase::Done); }

protected:
    void createSceneNodes() override;
    void reportSceneState(pe::trace::Object& state) const override;
    std::optional<hint::Gesture> phaseHelp() const override;
    pe::Node* heldTool() const override;
    std::vector<pe::Node*> photoSubject() const override { return {body_}; }

private:
    // --- set-up ---
    void createNode(FaceNode node);
    void createSoapTools();
    void createPimples();
    void createPopMarks();
    void createHairs();
    void createDrops();
    void bringFaceToLife();
    pe::Vec2 fromCentre(pe::Vec2 offset) const { return at(centre(offset.x, offset.y)); }
    pe::Vec2 home() const { return {cx(), p_.homeY}; }
    pe::Vec2 waiting() const { return {2 * win_.width, p_.homeY}; }
    int hairCount() const { return static_cast<int>(p_.hairs.size()); }
    std::vector<pe::Node*> bakeNodes(std::span<const FaceBake> items) const;
    // The node the player touches to pick the remover / the mover.
    pe::Sprite* removerHandle() const { return p_.toolSpritesArePicked ? removerTool_ : removerButton_; }
    pe::Sprite* moverHandle() const { return p_.toolSpritesArePicked ? moverTool_ : moverButton_; }

    // --- picks (touch began) ---
    void pickSoap(pe::Vec2 p);
    void pickShower();
    void pickTowel();
    void pickRemover(pe::Vec2 p);
    void pickMover(pe::Vec2 p);
    void pickBrush();
    void pickSteamer();
    void raise(pe::Node* tool) const { tool->setLocalZOrder(p_.pickedZ); }

    // --- drags (touch moved) ---
    void dragSoap(pe::Touch* touch, pe::Vec2 p);
    void dragRinse(pe::Vec2 p);
    void dragTowel(pe::Vec2 p);
    void dragRemover(pe::Vec2 p);
    void dragMover(pe::Vec2 p);
    void dragBrush(pe::Touch* touch, pe::Vec2 p);
    void dragSteamer(pe::Vec2 p);
    void eyeClothWhile(bool applied) { applied ? show(eyeCloth_) : hide(eyeCloth_); }

    // --- releases (touch ended) ---
    void releaseSoap();
    void releaseWashTool(pe::Node* tool, pe::Node* button);
    void releaseRemover();
    void releaseMover();
    void releaseBrush();
    void releaseSteamer();

    // --- completions ---
    void completeSoap();
    void completeFirstRinse();
    void completeFirstDrying();
    void completePimples();
    void completeEyebrows();
    void completeMask();
    void completeSecondRinse();
    void completeSecondDrying();
    void completeSteamer();
    void startTrickle(float fall);
    void leave(pe::Node* n, float y);
    void enter(pe::Node* n, float y);
    void toolBurst(pe::Vec2 where);

    const FaceSpaParams& p_;
    FacePhase phase_ = FacePhase::Soap;
    int toolBursts_ = 0;  // restarts of the tool-complete burst (for dumps)

    pe::Sprite *body_ = nullptr, *eyeBacking_ = nullptr, *eyes_ = nullptr, *bodyCloth_ = nullptr;
    pe::Sprite *footer_ = nullptr, *eyeCloth_ = nullptr, *dust_ = nullptr;
    std::array<pe::Sprite*, kFacePimples> pimples_{}, popMarks_{}, pimpleMarkers_{};
    std::array<pe::Sprite*, kMaxHairs> hairs_{};
    pe::Sprite *soapButton_ = nullptr, *soapTool_ = nullptr, *showerButton_ = nullptr;
    pe::Sprite *soapLayer_ = nullptr, *showerTool_ = nullptr, *towelButton_ = nullptr, *towelTool_ = nullptr;
    std::array<pe::Sprite*, kFaceDrops> drops_{};
    pe::Sprite *removerTip_ = nullptr, *removerTool_ = nullptr, *removerButton_ = nullptr;
    pe::Sprite *moverTip_ = nullptr, *moverTool_ = nullptr, *moverButton_ = nullptr;
    pe::Sprite *maskLayer_ = nullptr, *brushButton_ = nullptr, *maskBottle_ = nullptr;
    pe::Sprite *steamerTool_ = nullptr, *steamerButton_ = nullptr;
    pe::ParticleSystemQuad* pimpleBurst_ = nullptr;
    // The pluck animation, built anew on every move of the mover.
    pe::RefPtr<pe::Animation> pluck_;
};

// The chain row's making of a face spa variant: its scene from the
// parameters, and the play of the face spa whose tools and pictures it uses
// (autoplay/Activities.h).
template <const FaceSpaParams& (*Params)(), autoplay::Play (*PlayOf)()>
inline constexpr activities::Making faceActivity{&paramScene<FaceSpa, Params>, PlayOf};

}  // namespace spa

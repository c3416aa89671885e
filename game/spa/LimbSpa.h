// The limb spas: seven phases with five tools on the girl's hand or leg.
//
//   1 soap (covering)            5 shower (the mask fades)
//   2 shower (the soap fades)    6 towel (the ten drops again)
//   3 towel (ten drops)          7 steamer (drains the bar)
//   4 mask with the brush (covering)
//
// The hand spa and the leg spa run this one piece of code; each hands it a
// LimbSpaParams table with its layers, its drop positions, its bake lists
// and the few rules in which the two differ (each one field below).
//
// A further limb spa is a parameter value and a row of the activity chain,
// no class of its own:
//   1. in a new game/spa/<Name>.cpp, a function in namespace spa returning
//      its parameters, often an existing table with a few fields changed:
//        const LimbSpaParams& boyHandSpaParams() {
//            static const LimbSpaParams p = [] {
//                LimbSpaParams q = girlHandSpaParams();  // spa/GirlHandSpa.h
//                q.scene.background = "...";
//                return q;
//            }();
//            return p;
//        }
//   2. in app/ActivityChain.cpp, its declaration above the chain
//      (`namespace spa { const LimbSpaParams& boyHandSpaParams(); }`) and
//      its row at the end of the table, with the next free scene number and
//      spa::limbActivity<&spa::boyHandSpaParams> as the making: the framework
//      builds the scene from the parameters and gives the autoplay player its
//      seven phases from the same values;
//   3. its strip card "<strip>.png" in assets/ (docs/architecture.md says
//      how the asset tool has the game draw it);
//   4. a test in tests/game/ that opens it from the strip and plays it.
// The chain's check (activities::checkChain) says by row what is missing.
#pragma once

#include <array>
#include <span>

#include "autoplay/Play.h"
#include "spa/SpaScene.h"

namespace spa {

// The phases in the order they are played (the dump's "phase").
enum class LimbPhase : int {
    Soap = 1,
    FirstRinse,
    FirstDrying,
    Mask,
    SecondRinse,
    SecondDrying,
    Steamer,
    Done,  // the steamer is done
};

inline constexpr int kLimbDrops = 10;
inline constexpr int kLimbPhaseCount = static_cast<int>(LimbPhase::Done) - 1;

// What a canvas bake draws, in the order listed.
enum class LimbBake {
    Background, Body, Extra, Footer, Dust, SoapButton, MaskBottle,
    NavActivities, NavNext, NavPrevious,
};

// What the extra layer over the body does.
enum class ExtraRole {
    Stays,      // lies where it is for the whole scene (the hand's nails, above the canvas)
    FadesAway,  // the mask rinse fades it one step behind the mask, then removes it for good (the leg's hair)
};

// Where the soap follows the finger while it is dragged.
struct ToolFollow {
    pe::Vec2 offset;    // from the finger
    bool stopsActions;  // its actions are stopped on every move
};

// How the brush button rises above the erase canvas.
struct BrushRaise {
    int z;
    bool onEveryMove;  // false: once, when it is picked
};

// Where the steamer phase's tool-complete burst goes off.
enum class SteamerBurst {
    WhereItLies,  // where the last drying left it (the soap layer's position)
    Centre,
};

// What releasing the steamer does while the bar is not empty.
enum class SteamerRelease {
    HideWhereItLies,  // the tool hides on the spot; the button shows, no new bounce
    BackAndBounce,    // the tool goes back to (W/2, 230); the button bounces there
};

struct LimbSpaParams {
    SpaSceneConfig scene;  // number, visited table, navigation, progress bar z

    // The body and the layers the phases work on (positions, z, states).
    SpriteSpec body, dust, extra, soapLayer, maskLayer;
    ExtraRole extraRole;
    std::array<At, kLimbDrops> drops;  // the drops' home positions

    std::span<const LimbBake> soapBake, maskBake;
    int soapThreshold, maskThreshold;  // visited counts that complete the covering phases

    bool soapPickMovesBrush;   // the soap pick puts the brush under it (touch + 50 up)
    ToolFollow soapDrag;
    pe::Vec2 maskBrushOffset;  // where the mask phase counts coverage, from the finger
    BrushRaise brushRaise;
    SlideIn steamerOffer;      // how the second drying offers the steamer
    SteamerBurst steamerBurst;
    SteamerRelease steamerRelease;
    bool burstsBeforeSteamerAir;  // the two bursts are created before the steamer's air and the bar
    const Reaction* towelReaction;  // how the limb takes the towel wiping a drop
};

class LimbSpa : public SpaScene {
public:
    // The active tool's values.
    enum Tool : int { kSoap = 0, kShower = 1, kTowel = 2, kBrush = 3, kSteamer = 6 };

    explicit LimbSpa(const LimbSpaParams& params);

    bool onTouchBegan(pe::Touch* touch, pe::Event* event) override;
    void onTouchMoved(pe::Touch* touch, pe::Event* event) override;
    void onTouchEnded(pe::Touch* touch, pe::Event* event) override;

    // 1..7 the phase being played, 8 once the steamer is done (for dumps).
    int phase() const { return static_cast<int>(phase_); }
    steps::Progress progress() const override { return progressOf(phase_, LimbPhase::Done); }

protected:
    void createSceneNodes() override;
    void reportSceneState(pe::trace::Object& state) const override;
    std::vector<pe::Node*> photoSubject() const override { return {body_}; }

private:
    // --- set-up ---
    void createBodyNodes();
    void createWashTools();
    void createMaskAndSteamer();
    void createSteamerAirAndBar();
    std::vector<pe::Node*> bakeNodes(std::span<const LimbBake> items) const;
    pe::Vec2 home() const { return {cx(), kHomeRowY}; }
    pe::Vec2 raisedRest() const { return {cx(), 230}; }

    // --- picks (touch began) ---
    void pickSoap(pe::Vec2 p);
    void pickShower();
    void pickTowel();
    void pickBrush();
    void pickSteamer();

    // --- drags (touch moved) ---
    void dragSoap(pe::Touch* touch, pe::Vec2 p);
    void rinseSoap(pe::Vec2 p);
    void rinseMask(pe::Vec2 p);
    void dragTowel(pe::Vec2 p);
    void dragBrush(pe::Touch* touch, pe::Vec2 p);
    void dragSteamer(pe::Vec2 p);

    // --- releases (touch ended) ---
    void releaseBrush();
    void releaseSteamer();

    // --- completions ---
    void completeSoap();
    void completeFirstRinse();
    void completeDrying(bool first);
    void offerMaskTools();
    void completeMask();
    void completeSecondRinse();
    void completeSteamer();
    void startDrips(float fall);
    void removeFadedExtra();
    bool allDropsWiped() const;
    pe::Vec2 soapLayerAt() const { return soapLayer_->getPosition(); }

    const LimbSpaParams& p_;
    LimbPhase phase_ = LimbPhase::Soap;

    pe::Node* heldTool() const override;

    pe::Sprite *body_ = nullptr, *footer_ = nullptr, *dust_ = nullptr, *extra_ = nullptr;
    pe::Sprite *soapButton_ = nullptr, *soapTool_ = nullptr, *showerButton_ = nullptr;
    pe::Sprite *soapLayer_ = nullptr, *showerTool_ = nullptr;
    pe::Sprite *towelButton_ = nullptr, *towelTool_ = nullptr;
    std::array<pe::Sprite*, kLimbDrops> drops_{};
    pe::Sprite *maskLayer_ = nullptr, *brushButton_ = nullptr, *maskBottle_ = nullptr;
    pe::Sprite *steamerTool_ = nullptr, *steamerButton_ = nullptr;
};

// How the autoplay player plays a limb spa of parameters `p`: the seven
// phases with the framework's tool pictures and the scene's own layers.
std::array<autoplay::PhaseSpec, kLimbPhaseCount> limbPlayPhases(const LimbSpaParams& p);

template <const LimbSpaParams& (*Params)()>
autoplay::Play limbPlay() {
    static const std::array<autoplay::PhaseSpec, kLimbPhaseCount> phases = limbPlayPhases(Params());
    return {phases};
}

// The chain row's making of a limb spa variant: its scene and its play, both
// from the parameters.
template <const LimbSpaParams& (*Params)()>
inline constexpr activities::Making limbActivity{&paramScene<LimbSpa, Params>, &limbPlay<Params>};

}  // namespace spa

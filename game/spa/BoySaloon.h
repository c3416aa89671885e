// The boy's salon, scene 10: a barber's five phases, one tool at a time.
//
//   1 trimmer        the six beard pieces fall away where it passes
//   2 foam tubes     dragged onto the foam target; a blob of foam grows
//   3 shaving brush  spreads the foam (its opacity climbs by 2 to 250)
//   4 razor          shaves it off (foam and stubble fade by 2)
//   5 scissors       the ten hair tufts fall where the tip probe passes
//
// Built on the spa framework for its praise voices, navigation, hint
// bounce, tool hand-over positions, bursts and listeners; it has no visited
// points, no erase canvas and no progress bar. Progress lives in node tags
// (pieces and tufts get tag 0 when cut) and in the shaving foam's opacity.
#pragma once

#include <array>
#include <span>

#include "spa/SpaScene.h"

namespace pe {
class Animation;
class Scene;
}  // namespace pe

namespace spa {

// Tool values of the salon (the active tool); 4 is not used.
enum SalonTool : int {
    kTrimmer = 0,
    kFoamTubes = 1,
    kShavingBrush = 2,
    kRazor = 3,
    kScissors = 5,
};

inline constexpr int kBeardPieces = 6;
inline constexpr int kHairTufts = 10;
inline constexpr int kCut = 0;  // the tag of a beard piece or hair tuft once cut

// The phases in the order they are played (the dump's "phase"), one tool each.
enum class SalonPhase : int {
    Trimmer = 1,
    FoamTubes,
    ShavingBrush,
    Razor,
    Scissors,
    Done,  // the scissors are done
};

}  // namespace spa

class BoySaloon : public spa::SpaScene {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    BoySaloon();

    bool onTouchBegan(pe::Touch* touch, pe::Event* event) override;
    void onTouchMoved(pe::Touch* touch, pe::Event* event) override;
    void onTouchEnded(pe::Touch* touch, pe::Event* event) override;

    // The phase-complete burst at the centre; run 1.2 s after the last cut.
    void ToolAndLevelComplete();

    // 1..5 the phase being played, 6 once the scissors are done (for dumps).
    int phase() const { return static_cast<int>(phase_); }
    steps::Progress progress() const override { return progressOf(phase_, spa::SalonPhase::Done); }

    // A tool's button and the sprite the finger drags.
    struct Tool {
        pe::Sprite* button = nullptr;
        pe::Sprite* sprite = nullptr;
    };

protected:
    void createSceneNodes() override;
    void reportSceneState(pe::trace::Object& state) const override;
    std::optional<hint::Gesture> phaseHelp() const override;
    std::vector<pe::Node*> photoSubject() const override { return {boy_}; }
    pe::Node* heldTool() const override;

private:
    void createTool(int slot);
    void createBeardPieces();
    void createHairTufts();

    // --- touch rules, one per tool ---
    void pick(int slot, pe::Vec2 p);
    void trim(pe::Vec2 p);
    void squeezeTubes(pe::Vec2 p);
    void spreadFoam(pe::Vec2 p);
    void shave(pe::Vec2 p);
    void cutHair(pe::Vec2 p);
    void putToolBack(int slot);

    // --- completions a to e ---
    void trimmerDone();
    void tubesDone();
    void shavingBrushDone();
    void razorDone();
    void scissorsDone();

    // --- hand-over as the salon does it ---
    pe::Vec2 home() const { return {cx(), spa::kHomeRowY}; }
    void toolBack(pe::Node* sprite) const;
    void buttonAway(pe::Node* button) const;
    void nextButtonIn(pe::Node* button) const;
    void toolCompleteBurst() const;

    static bool allCut(std::span<pe::Sprite* const> pieces);
    static int cutCount(std::span<pe::Sprite* const> pieces);
    Tool& tool(int value);

    pe::Sprite* boy_ = nullptr;
    pe::Sprite* cape_ = nullptr;
    pe::Sprite* headHair_ = nullptr;
    pe::Sprite* footer_ = nullptr;
    pe::Sprite* stubble_ = nullptr;
    std::array<pe::Sprite*, spa::kBeardPieces> beard_{};
    std::array<Tool, 5> tools_{};  // by slot: trimmer, tubes, shaving brush, razor, scissors
    pe::Sprite* foamTarget_ = nullptr;
    pe::Sprite* shavingFoam_ = nullptr;
    pe::Sprite* foamBlob_ = nullptr;
    pe::Sprite* tipProbe_ = nullptr;
    std::array<pe::Sprite*, spa::kHairTufts> tufts_{};
    pe::RefPtr<pe::Animation> snip_;
    spa::SalonPhase phase_ = spa::SalonPhase::Trimmer;
};

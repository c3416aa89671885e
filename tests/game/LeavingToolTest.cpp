// A finished tool leaves the footer for about 1.2 s after its phase (a short
// wait, a 1 s slide to the left, then hidden). While it is still seen going,
// a touch on it must pick nothing: taking it up again would end its phase a
// second time, run the next drying early and skip phases, or stop its way
// out and leave it on the screen for good.
//
// One table over the care scenes: each row plays its scene's chain up to the
// end of the phase named, touches the leaving tool halfway out and uses it
// as a player would (a few moves, then lifting the finger).
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BackSpaPlay.h"
#include "FaceSpaPlay.h"
#include "LimbSpaPlay.h"

namespace game_test {
namespace {

struct LeavingCase {
    const char* name;
    int scene;
    int finished;                     // the phase whose tool is leaving
    const char* leaving;              // what a player touches to pick that tool
    const char* held = nullptr;       // the tool sprite shown while it is held, if it has one
    const char* otherFrame = nullptr; // the leaving node may show this picture instead
};

constexpr const char* kShower = "shower_btn.png";
constexpr const char* kShowerHeld = "shower_move.png";
constexpr const char* kTowel = "Towel.png";
constexpr const char* kTowelHeld = "TowelMove.png";
constexpr const char* kBrush = "brush_btn.png";
constexpr const char* kMaskBottle = "bottel_mover.png";
constexpr const char* kRemover = "backspa_pimple_remover_mov.png";
constexpr const char* kMoverButton = "boy_backspa_eyebrow_mover_btn.png";
constexpr const char* kMover = "boy_backspa_eyebrow_mover_2.png";
constexpr const char* kMoverOtherFrame = "boy_backspa_eyebrow_mover_1.png";

const LeavingCase kCases[] = {
    // The back spas: after the first drying a caught towel ran the second
    // one at once and jumped to the steamer.
    {"girl_back_first_shower", 4, 2, kShower, kShowerHeld},
    {"girl_back_first_towel", 4, 3, kTowel, kTowelHeld},
    {"girl_back_mask_bottle", 4, 7, kMaskBottle},
    {"girl_back_second_shower", 4, 8, kShower, kShowerHeld},
    {"girl_back_second_towel", 4, 9, kTowel, kTowelHeld},
    {"boy_back_first_shower", 9, 2, kShower, kShowerHeld},
    {"boy_back_first_towel", 9, 3, kTowel, kTowelHeld},
    {"boy_back_mask_bottle", 9, 7, kMaskBottle},
    {"boy_back_second_shower", 9, 8, kShower, kShowerHeld},
    {"boy_back_second_towel", 9, 9, kTowel, kTowelHeld},
    // The face spas: the girl's mover leaves as its button, the boy's
    // remover and mover as their own tool sprites.
    {"girl_face_first_shower", 3, 2, kShower, kShowerHeld},
    {"girl_face_first_towel", 3, 3, kTowel, kTowelHeld},
    {"girl_face_mover", 3, 5, kMoverButton, kMover},
    {"girl_face_brush", 3, 6, kBrush},
    {"girl_face_second_shower", 3, 7, kShower, kShowerHeld},
    {"girl_face_second_towel", 3, 8, kTowel, kTowelHeld},
    {"boy_face_first_shower", 11, 2, kShower, kShowerHeld},
    {"boy_face_first_towel", 11, 3, kTowel, kTowelHeld},
    {"boy_face_remover", 11, 4, kRemover},
    {"boy_face_mover", 11, 5, kMover, nullptr, kMoverOtherFrame},
    {"boy_face_brush", 11, 6, kBrush},
    {"boy_face_second_shower", 11, 7, kShower, kShowerHeld},
    {"boy_face_second_towel", 11, 8, kTowel, kTowelHeld},
    // The limb spas (the towel and the brush were refused here already).
    {"hand_first_shower", 5, 2, kShower, kShowerHeld},
    {"hand_first_towel", 5, 3, kTowel, kTowelHeld},
    {"hand_brush", 5, 4, kBrush},
    {"hand_second_shower", 5, 5, kShower, kShowerHeld},
    {"hand_second_towel", 5, 6, kTowel, kTowelHeld},
    {"leg_first_shower", 6, 2, kShower, kShowerHeld},
    {"leg_first_towel", 6, 3, kTowel, kTowelHeld},
    {"leg_brush", 6, 4, kBrush},
    {"leg_second_shower", 6, 5, kShower, kShowerHeld},
    {"leg_second_towel", 6, 6, kTowel, kTowelHeld},
};

std::vector<LeavingCase> casesIn(std::initializer_list<int> scenes) {
    std::vector<LeavingCase> out;
    for (const LeavingCase& c : kCases)
        for (int s : scenes)
            if (c.scene == s) out.push_back(c);
    return out;
}

void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<LeavingCase>& info) { return info.param.name; }

constexpr double kHalfwayOut = 0.5;  // seconds after the phase: 0.3 s into the slide, still on screen
constexpr double kGone = 1.0;        // more seconds: every way out is over

// Plays a scene family's chain (Play: its play helpers) and catches the leaving tool.
template <class Play>
class LeavingTool : public Play, public ::testing::WithParamInterface<LeavingCase> {
protected:
    void enterCase(int scene);
    // The player's moves of phase n, from picking its tool to lifting the finger.
    void playPhase(int n);

    std::optional<Json> leavingNode(const LeavingCase& c) {
        if (auto n = this->findNode(c.leaving)) return n;
        return c.otherFrame ? this->findNode(c.otherFrame) : std::nullopt;
    }
    // Shown and within the 768 x 1024 window.
    bool seen(const char* image) {
        auto n = this->findNode(image);
        if (!n || (*n)["scale"].template get<float>() == 0 || !(*n)["visible"].template get<bool>()) return false;
        return this->box(*n).intersectsRect({0, 0, 768, 1024});
    }

    void catchTheLeavingTool() {
        const LeavingCase& c = this->GetParam();
        enterCase(c.scene);
        this->playUntil(c.finished);
        ASSERT_FALSE(this->HasFatalFailure());
        playPhase(c.finished);
        ASSERT_EQ(this->phase(), c.finished + 1) << "the phase did not complete";

        this->game().wait(kHalfwayOut);
        std::optional<Json> tool = leavingNode(c);
        ASSERT_TRUE(tool) << c.leaving << " is not in the scene";
        ASSERT_EQ((*tool)["scale"].template get<float>(), 1) << "the finished tool is not seen leaving";
        pe::Vec2 p = this->at(*tool);
        ASSERT_GT(p.x, 0) << "the finished tool has left the window already";

        this->game().clearEvents();
        this->game().down(p);
        EXPECT_EQ(this->activeTool(), spa::kNoTool) << "the leaving tool was picked";
        for (int i = 1; i <= 3; ++i) this->game().move(p + pe::Vec2{5.0f * i, 0});
        this->game().up(p + pe::Vec2{15, 0});
        EXPECT_EQ(this->phase(), c.finished + 1) << "a phase was skipped";
        EXPECT_EQ(this->praiseCount(), 0) << "the finished phase ended again";

        this->game().wait(kGone);
        for (const char* image : {c.leaving, c.held, c.otherFrame}) {
            if (!image) continue;
            EXPECT_FALSE(seen(image)) << image << " stays on the screen";
        }
    }
};

template <>
void LeavingTool<BackSpaPlay>::enterCase(int scene) { enter(scene == kGirlBack.scene ? kGirlBack : kBoyBack); }

template <>
void LeavingTool<BackSpaPlay>::playPhase(int n) {
    switch (n) {
        case 2: return rinseSoap();
        case 3: case 9: return wipeDrops();
        case 7: return paintMask();
        case 8: return rinseMask();
        default: FAIL() << "no back spa row plays phase " << n;
    }
}

template <>
void LeavingTool<FaceSpaPlay>::enterCase(int scene) { enter(scene == kGirlFace.scene ? kGirlFace : kBoyFace); }

template <>
void LeavingTool<FaceSpaPlay>::playPhase(int n) { (this->*kSteps[n - 1].play)(); }

template <>
void LeavingTool<LimbSpaPlay>::enterCase(int scene) { enter(scene == kHand.scene ? kHand : kLeg); }

template <>
void LeavingTool<LimbSpaPlay>::playPhase(int n) {
    switch (n) {
        case 2: return rinseSoap();
        case 3: case 6: return wipeDrops();
        case 4: return paintMaskFully();
        case 5: return rinseMask();
        default: FAIL() << "no limb spa row plays phase " << n;
    }
}

using BackSpaLeavingTool = LeavingTool<BackSpaPlay>;
using FaceSpaLeavingTool = LeavingTool<FaceSpaPlay>;
using LimbSpaLeavingTool = LeavingTool<LimbSpaPlay>;

TEST_P(BackSpaLeavingTool, CannotBePickedAgain) { catchTheLeavingTool(); }
TEST_P(FaceSpaLeavingTool, CannotBePickedAgain) { catchTheLeavingTool(); }
TEST_P(LimbSpaLeavingTool, CannotBePickedAgain) { catchTheLeavingTool(); }

INSTANTIATE_TEST_SUITE_P(Spa, BackSpaLeavingTool, ::testing::ValuesIn(casesIn({4, 9})), caseName);
INSTANTIATE_TEST_SUITE_P(Spa, FaceSpaLeavingTool, ::testing::ValuesIn(casesIn({3, 11})), caseName);
INSTANTIATE_TEST_SUITE_P(Spa, LimbSpaLeavingTool, ::testing::ValuesIn(casesIn({5, 6})), caseName);

}  // namespace
}  // namespace game_test

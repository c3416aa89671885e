// Touches of a quick player across the care scenes: a tool taken while it
// still slides in, a tool taken up again right after it was put back, and a
// tip rubbed over what it has plucked already.
//
// Each table runs over the scene families through one template: a
// specialisation says how the family plays the phase before the one under
// test; the checks themselves are written once.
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

template <class Play>
class QuickTouches : public Play {
protected:
    void enterCase(int scene);
    // The moves of phase n of the scene, from picking its tool to lifting the finger.
    void playPhase(int n);
    // Plays the chain up to phase n, the last phase without the wait for the next tool.
    void playUpToOffer(int n) {
        this->playUntil(n - 1);
        ASSERT_FALSE(this->HasFatalFailure());
        playPhase(n - 1);
        ASSERT_EQ(this->phase(), n) << "phase " << n - 1 << " did not complete";
    }
    pe::Vec2 placeOf(const char* image) { return Play::positionOf(this->node(image)); }
    float scaleOf(const char* image) { return this->node(image)["scale"].template get<float>(); }
    float opacityOf(const char* image) { return this->node(image)["opacity"].template get<float>(); }
};

template <>
void QuickTouches<BackSpaPlay>::enterCase(int scene) { enter(scene == kGirlBack.scene ? kGirlBack : kBoyBack); }
template <>
void QuickTouches<BackSpaPlay>::playPhase(int n) {
    switch (n) {
        case 1: return rubSoap();
        case 6: return takeStonesOff();
        default: FAIL() << "no back spa row plays phase " << n;
    }
}

template <>
void QuickTouches<FaceSpaPlay>::enterCase(int scene) { enter(scene == kGirlFace.scene ? kGirlFace : kBoyFace); }
template <>
void QuickTouches<FaceSpaPlay>::playPhase(int n) { (this->*kSteps[n - 1].play)(); }

template <>
void QuickTouches<LimbSpaPlay>::enterCase(int scene) { enter(scene == kHand.scene ? kHand : kLeg); }
template <>
void QuickTouches<LimbSpaPlay>::playPhase(int n) {
    switch (n) {
        case 1: rubSoapFully(); return;
        case 2: return rinseSoap();
        case 3: return wipeDrops();
        default: FAIL() << "no limb spa row plays phase " << n;
    }
}

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

template <class Case>
std::vector<Case> casesIn(std::span<const Case> all, std::initializer_list<int> scenes) {
    std::vector<Case> out;
    for (const Case& c : all)
        for (int s : scenes)
            if (c.scene == s) out.push_back(c);
    return out;
}

// --- a covering tool taken while the bottle beside it slides in --------------------------

// The first pick of a covering tool bakes the scene's look into the erase
// canvas. A bottle baked half-way in would stay there, a picture of a jar,
// until the phase ends.
struct SlidingBake {
    const char* name;
    int scene;
    int phase;         // the covering phase
    const char* tool;  // what the player touches
    const char* bottle;
    const char* layer;  // made opaque by the bake
};

void PrintTo(const SlidingBake& c, std::ostream* os) { *os << c.name; }

const SlidingBake kSlidingBakes[] = {
    {"girl_back", 4, 7, "bottel_mover.png", "masck_bottel_btn.png", "backspa_boattel_1_masck.png"},
    {"boy_back", 9, 7, "bottel_mover.png", "masck_bottel_btn.png", "backspa_boattel_1_masck1.png"},
    {"girl_face", 3, 6, "brush_btn.png", "bottel_btn_1.png", "bottel_mask_1.png"},
    {"boy_face", 11, 6, "brush_btn.png", "bottel_btn_1.png", "bottel_mask_2.png"},
    {"hand", 5, 4, "brush_btn.png", "bottel_btn_1.png", "Layer-1.png"},
    {"leg", 6, 4, "brush_btn.png", "bottel_btn_1.png", "Layer-12.png"},
};

template <class Play>
class CoveringPickWhileSliding : public QuickTouches<Play>, public ::testing::WithParamInterface<SlidingBake> {
protected:
    void check() {
        const SlidingBake& c = this->GetParam();
        this->enterCase(c.scene);
        this->playUpToOffer(c.phase);
        ASSERT_FALSE(this->HasFatalFailure());

        // Catch the bottle on its way in, on the screen and still moving.
        std::optional<pe::Vec2> caught;
        for (int step = 0; step < 40 && !caught; ++step) {
            pe::Vec2 before = this->placeOf(c.bottle);
            this->game().wait(0.1);
            pe::Vec2 now = this->placeOf(c.bottle);
            if (this->scaleOf(c.bottle) == 1 && now.x < 700 && now.x != before.x) caught = now;
        }
        ASSERT_TRUE(caught) << "the bottle was never seen sliding in";
        this->game().down(this->at(this->node(c.tool)));
        bool baked = this->opacityOf(c.layer) == 255;
        pe::Vec2 bakedBottle = this->placeOf(c.bottle);
        this->game().move(this->at(this->node(c.layer)));
        this->game().up(this->at(this->node(c.layer)));

        this->game().wait(3);
        pe::Vec2 rest = this->placeOf(c.bottle);
        ASSERT_NE(*caught, rest) << "the bottle was at rest already";
        if (baked) {
            EXPECT_EQ(bakedBottle, rest) << "the bottle was baked on its way in";
        }

        // The phase plays on as usual.
        this->paintMaskForPhase();
        EXPECT_EQ(this->phase(), c.phase + 1) << "the covering phase did not complete";
    }
    void paintMaskForPhase();
};

template <>
void CoveringPickWhileSliding<BackSpaPlay>::paintMaskForPhase() { paintMask(); }
template <>
void CoveringPickWhileSliding<FaceSpaPlay>::paintMaskForPhase() { paintMask(); }
template <>
void CoveringPickWhileSliding<LimbSpaPlay>::paintMaskForPhase() { paintMaskFully(); }

using BackSpaSlidingBake = CoveringPickWhileSliding<BackSpaPlay>;
using FaceSpaSlidingBake = CoveringPickWhileSliding<FaceSpaPlay>;
using LimbSpaSlidingBake = CoveringPickWhileSliding<LimbSpaPlay>;

TEST_P(BackSpaSlidingBake, BakesNoBottleOnItsWayIn) { check(); }
TEST_P(FaceSpaSlidingBake, BakesNoBottleOnItsWayIn) { check(); }
TEST_P(LimbSpaSlidingBake, BakesNoBottleOnItsWayIn) { check(); }

INSTANTIATE_TEST_SUITE_P(Spa, BackSpaSlidingBake,
                         ::testing::ValuesIn(casesIn<SlidingBake>(kSlidingBakes, {4, 9})), caseName<SlidingBake>);
INSTANTIATE_TEST_SUITE_P(Spa, FaceSpaSlidingBake,
                         ::testing::ValuesIn(casesIn<SlidingBake>(kSlidingBakes, {3, 11})), caseName<SlidingBake>);
INSTANTIATE_TEST_SUITE_P(Spa, LimbSpaSlidingBake,
                         ::testing::ValuesIn(casesIn<SlidingBake>(kSlidingBakes, {5, 6})), caseName<SlidingBake>);

// --- a tool taken up again while its release still takes it home -------------------------

// Put back, a tool hides and takes 0.2 s to go home, while its button is
// offered again at once. Taken up again within that time, the tool must stay
// with the finger, not finish its way home under it.
struct QuickRepick {
    const char* name;
    int scene;
    int phase;
    const char* button;
    const char* held;
};

// Where the finger puts the tool down: away from every drop and button.
constexpr pe::Vec2 kPutDown{620, 860};

void PrintTo(const QuickRepick& c, std::ostream* os) { *os << c.name; }

const QuickRepick kQuickRepicks[] = {
    {"girl_back_shower", 4, 2, "shower_btn.png", "shower_move.png"},
    {"boy_back_shower", 9, 2, "shower_btn.png", "shower_move.png"},
    {"girl_face_shower", 3, 2, "shower_btn.png", "shower_move.png"},
    {"boy_face_shower", 11, 2, "shower_btn.png", "shower_move.png"},
    {"girl_face_towel", 3, 3, "Towel.png", "TowelMove.png"},
    {"boy_face_towel", 11, 3, "Towel.png", "TowelMove.png"},
    {"hand_shower", 5, 2, "shower_btn.png", "shower_move.png"},
    {"hand_towel", 5, 3, "Towel.png", "TowelMove.png"},
    {"leg_shower", 6, 2, "shower_btn.png", "shower_move.png"},
    {"leg_towel", 6, 3, "Towel.png", "TowelMove.png"},
};

template <class Play>
class ToolTakenUpAgain : public QuickTouches<Play>, public ::testing::WithParamInterface<QuickRepick> {
protected:
    void check() {
        const QuickRepick& c = this->GetParam();
        this->enterCase(c.scene);
        this->playUntil(c.phase);
        ASSERT_FALSE(this->HasFatalFailure());

        pe::Vec2 over = kPutDown;
        this->game().down(this->at(this->node(c.button)));
        this->game().move(over);
        this->game().up(over);
        this->game().frames(2);

        const pe::Vec2 tap = this->at(this->node(c.button));
        this->game().down(tap);
        ASSERT_NE(this->activeTool(), spa::kNoTool) << "the tool was not taken up again";
        // Under the finger at once, not where its way home was cut short (the
        // button it was taken from may be up to 10 points into its hop).
        EXPECT_LE(this->placeOf(c.held).distance(tap), 12) << "the tool is not at the finger before the first move";
        pe::Vec2 finger = over + pe::Vec2{20, -10};
        this->game().move(finger);
        this->game().wait(0.4);
        EXPECT_EQ(this->scaleOf(c.held), 1);
        EXPECT_EQ(this->placeOf(c.held), finger) << "the tool left the finger";
        this->game().up(finger);
    }
};

using BackSpaQuickRepick = ToolTakenUpAgain<BackSpaPlay>;
using FaceSpaQuickRepick = ToolTakenUpAgain<FaceSpaPlay>;
using LimbSpaQuickRepick = ToolTakenUpAgain<LimbSpaPlay>;

TEST_P(BackSpaQuickRepick, StaysWithTheFinger) { check(); }
TEST_P(FaceSpaQuickRepick, StaysWithTheFinger) { check(); }
TEST_P(LimbSpaQuickRepick, StaysWithTheFinger) { check(); }

INSTANTIATE_TEST_SUITE_P(Spa, BackSpaQuickRepick,
                         ::testing::ValuesIn(casesIn<QuickRepick>(kQuickRepicks, {4, 9})), caseName<QuickRepick>);
INSTANTIATE_TEST_SUITE_P(Spa, FaceSpaQuickRepick,
                         ::testing::ValuesIn(casesIn<QuickRepick>(kQuickRepicks, {3, 11})), caseName<QuickRepick>);
INSTANTIATE_TEST_SUITE_P(Spa, LimbSpaQuickRepick,
                         ::testing::ValuesIn(casesIn<QuickRepick>(kQuickRepicks, {5, 6})), caseName<QuickRepick>);

// --- the mover rubbed over a hair it has plucked ------------------------------------------

class PluckedHair : public QuickTouches<FaceSpaPlay>, public ::testing::WithParamInterface<const FaceSpaCase*> {};

// A plucked hair keeps a box of one point at its place: the girl's one-point
// tip meets it only there, the boy's larger tip wherever it covers it. Either
// way a plucked hair is not plucked again: one cut per hair, no replay.
TEST_P(PluckedHair, IsCutOnce) {
    const FaceSpaCase& c = *GetParam();
    enter(c);
    playUntil(5);
    ASSERT_FALSE(HasFatalFailure());

    pe::Vec2 hair = positionOf(node(hairImage(0)));
    game().down(centreOf(moverHandle()));
    game().move(moverFingerFor(hair));
    ASSERT_EQ(node(hairImage(0))["tag"], 0) << "the first hair was not plucked";
    game().wait(2);  // the pluck animation is over
    game().clearEvents();
    for (pe::Vec2 d : {pe::Vec2{0, 0}, pe::Vec2{1, 0}, pe::Vec2{0, 0}, pe::Vec2{1, -1}, pe::Vec2{0, 0}}) {
        game().move(moverFingerFor(hair) + d);
        game().frames(1);
    }
    EXPECT_EQ(count("eyebrocut.mp3"), 0) << "a plucked hair was cut again";
    EXPECT_EQ(moverTool()["image"], images().moverTool.image) << "the pluck animation played again";
    game().up(sceneCentre());
    EXPECT_EQ(phase(), 5);
}

INSTANTIATE_TEST_SUITE_P(Spa, PluckedHair, ::testing::Values(&kGirlFace, &kBoyFace),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace game_test

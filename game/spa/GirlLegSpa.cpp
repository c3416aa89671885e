/*
 * Supplies the table of layers, positions and rules that turns the shared limb spa into the leg
 * scene, with a thin class that hands this table to LimbSpa. No behaviour lives here: the fields
 * are read by LimbSpa while it plays. The table has static storage, so the reference that LimbSpa
 * keeps to it stays valid for the scene's whole life.
 */
#include "spa/GirlLegSpa.h"

#include "overlays/Sounds.h"

namespace spa {
namespace {

using B = LimbBake;

// The hair is baked right after the leg.
constexpr LimbBake kSoapBake[] = {B::Background, B::Body,       B::Extra,         B::Footer, B::Dust,
                                  B::SoapButton, B::NavActivities, B::NavNext, B::NavPrevious};
// The second bake leaves out the dust and has the mask bottle where the first had the soap button.
// The extra is still listed because the hair stays until the second rinse ends.
constexpr LimbBake kMaskBake[] = {B::Background,    B::Body,    B::Extra,      B::Footer, B::MaskBottle,
                                  B::NavActivities, B::NavNext, B::NavPrevious};

// The leg lies left of the middle: x in absolute points, y from the middle.
constexpr At leftAt(float x, float dy) { return {0, x, 0.5f, dy}; }
constexpr At kLayerAt = leftAt(284, 20);  // dust, soap and mask layers

// Both thresholds count points of girlLegVisitedPoints, so a change to that table must be checked
// against them. In steamerOffer the bounce delay of 1.2 equals move delay plus move time (0 +
// 1.2), so the button starts to bounce just as it arrives.
constexpr LimbSpaParams kLeg{
    .scene = {.giggle = sounds::kGiggleGirl,
              .background = "legspa_ps.png",
              .visitedTable = &girlLegVisitedPoints,
              .progressBarZ = 1,
              .phaseBurstStopsActionsFirst = true},
    .body = {.image = "Leg_spa_leg.png", .at = leftAt(270, 50), .still = true},
    .dust = {.image = "backspa_spa_soap_masck_dust.png", .at = kLayerAt, .still = true},
    .extra = {.image = "hire_masck.png", .at = leftAt(264, 73), .still = true},  // the hair
    .soapLayer = {.image = "backspa_spa_soap_masck.png", .at = kLayerAt, .z = 1, .opacity = 0, .still = true},
    .maskLayer = {.image = "Layer-12.png", .at = kLayerAt, .hidden = true, .opacity = 0, .still = true},
    .extraRole = ExtraRole::FadesAway,
    .drops = {leftAt(168, 125), leftAt(166, 25), leftAt(152, -125), leftAt(178, -25), leftAt(169, 70),
              leftAt(366, -70), leftAt(378, 11), leftAt(320, 130), leftAt(344, 54), leftAt(355, -50)},
    .soapBake = kSoapBake,
    .maskBake = kMaskBake,
    .soapThreshold = 320,
    .maskThreshold = 320,
    .soapPickMovesBrush = false,
    .soapDrag = {.offset = {0, 0}, .stopsActions = true},
    .maskBrushOffset = {-70, 0},
    .brushRaise = {.z = 11, .onEveryMove = true},
    .steamerOffer = {.moveDelay = 0, .moveTime = 1.2f, .bounceDelay = 1.2f},
    .steamerBurst = SteamerBurst::Centre,
    .steamerRelease = SteamerRelease::BackAndBounce,
    .burstsBeforeSteamerAir = false,
    .towelReaction = &reactions::kToeWiggle,
};

}  // namespace

const LimbSpaParams& girlLegSpaParams() { return kLeg; }

}  // namespace spa

GirlLegSpa::GirlLegSpa() : LimbSpa(spa::girlLegSpaParams()) {}

pe::Scene* GirlLegSpa::createScene(const scenes::SceneRow& row) { return spa::makeSpaScene<GirlLegSpa>(row); }

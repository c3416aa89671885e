/*
 * Defines the girl's hand spa as a constant parameter table for the shared LimbSpa code, together
 * with the two bake lists it refers to. GirlHandSpa only passes the table to its base class, so
 * what sets this scene apart is changed in the table. The accessor exposes the same table to other
 * code.
 */
#include "spa/GirlHandSpa.h"

#include "overlays/Sounds.h"

namespace spa {
namespace {

using B = LimbBake;

constexpr LimbBake kSoapBake[] = {B::Background, B::Body,          B::Footer,  B::Dust,
                                  B::SoapButton, B::NavActivities, B::NavNext, B::NavPrevious};
// Dust is gone by the mask phase, and the mask bottle takes the soap button's place.
constexpr LimbBake kMaskBake[] = {B::Background,    B::Body,    B::Footer,     B::MaskBottle,
                                  B::NavActivities, B::NavNext, B::NavPrevious};

// The nails are in neither bake list: they stay a sprite of their own at z 10. Dust, soap and mask
// each have their own position here, so moving one does not move the others.
constexpr LimbSpaParams kHand{
    .scene = {.giggle = sounds::kGiggleGirl,
              .background = "legspa_ps.png",
              .visitedTable = &girlHandVisitedPoints,
              .progressBarZ = 0,
              .phaseBurstStopsActionsFirst = true},
    .body = {.image = "-handspa_hand.png", .at = centre(), .still = true},
    .dust = {.image = "handspa_dust-.png", .at = centre(25, 100), .still = true},
    .extra = {.image = "nail.png", .at = centre(-4, 300), .z = 10, .still = true},  // the nails, above the canvas
    .soapLayer = {.image = "handspa_soap.png", .at = centre(0, 100), .z = 0, .opacity = 0, .still = true},
    .maskLayer = {.image = "Layer-1.png", .at = centre(6, 99), .hidden = true, .opacity = 0, .still = true},
    .extraRole = ExtraRole::Stays,
    .drops = {centre(100, 125), centre(0, 25), centre(-50, -125), centre(75, -25), centre(-133, 70),
              centre(-63, -70), centre(33, 11), centre(-50, 150), centre(0, 54), centre(30, -200)},
    .soapBake = kSoapBake,
    .maskBake = kMaskBake,
    .soapThreshold = 500,
    .maskThreshold = 500,
    .soapPickMovesBrush = true,
    .soapDrag = {.offset = {0, 50}, .stopsActions = false},
    .maskBrushOffset = {0, 50},
    .brushRaise = {.z = 10, .onEveryMove = false},
    .steamerOffer = {.moveDelay = kHandOverTime, .moveTime = 1.2f, .bounceDelay = 1.4f},
    .steamerBurst = SteamerBurst::WhereItLies,
    .steamerRelease = SteamerRelease::HideWhereItLies,
    .burstsBeforeSteamerAir = true,
    .towelReaction = &reactions::kFingerCurl,
};

}  // namespace

// Returns the static table itself, so the reference stays valid for the whole run.
const LimbSpaParams& girlHandSpaParams() { return kHand; }

}  // namespace spa

GirlHandSpa::GirlHandSpa() : LimbSpa(spa::girlHandSpaParams()) {}

pe::Scene* GirlHandSpa::createScene(const scenes::SceneRow& row) { return spa::makeSpaScene<GirlHandSpa>(row); }

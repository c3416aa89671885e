/*
 * Builds the table of images, positions and rules that lets the shared back spa play on the boy. A
 * copy of the girl's table is altered field by field, once, at the first call. The scene's
 * constructor hands the result to BackSpa, which holds it by reference; the class adds no
 * behaviour of its own.
 */
#include "spa/BoyBackSpa.h"

#include "overlays/Sounds.h"
#include "spa/GirlBackSpa.h"

namespace spa {
namespace {

using B = BakeItem;

constexpr BakeItem kSoapBake[] = {B::Background, B::Body,    B::Overlay,       B::Footer,
                                  B::Dust,       B::SoapButton, B::Pimples,    B::NavActivities,
                                  B::NavNext,    B::NavPrevious};
// By the mask phase the pimples are popped, so PopMarks take the place of Pimples here; Dust is
// left out too.
constexpr BakeItem kMaskBake[] = {B::Background,    B::Body,     B::Overlay, B::Footer,     B::MaskButton,
                                  B::NavActivities, B::PopMarks, B::NavNext, B::NavPrevious};

constexpr At kLayerAt = centre(20, -37);  // dust, soap and mask layers

// The boy's back spa is the girl's but for these values.
BackSpaParams makeBoy() {
    // A field not set below keeps the girl's value, stoneSlotDy for one, so a change to her table
    // can show here too.
    BackSpaParams p = girlBackSpaParams();
    p.scene.background = "backspa_ps-boy.png";
    p.scene.giggle = sounds::kGiggleBoy;
    p.scene.visitedTable = &boyBackVisitedPoints;

    BackSpaNodes& n = p.nodes;
    // Assigning a whole spec resets the fields not named to their defaults, while setting .at or
    // .z alone keeps the girl's rest.
    n.body = {.image = "backspa_boy_body.png", .at = centre(0, 18), .still = true};
    n.overlay.at = centre(30, -350);
    n.footer.at = row(0, 135);
    n.dust.at = kLayerAt;
    n.soapTool.at = offRight(230);
    n.soapLayer = {.image = "backspa_soap_back.png", .at = kLayerAt, .z = 1, .opacity = 0, .still = true};
    n.towelButton.z = 0;
    n.towelTool.z = 0;
    n.removerButtonAfterTool = true;
    n.basket.at = {-0.5f, 0, 0.5f, -12};
    n.maskLayer = {
        .image = "backspa_boattel_1_masck1.png", .at = kLayerAt, .hidden = true, .opacity = 0, .still = true};
    n.maskTool.z = 1;
    n.steamerTool.z = 0;

    p.pimples = {{{100, 88}, {0, -100}, {0, -187}, {75, -162}, {-33, 88}, {-63, 118}, {33, -187}}};
    p.drops = {{{0, 125},     {0, 31},   {0, 39},    {75, -178}, {-133, -18}, {-63, 88},  {33, -59},
                {-100, -153}, {0, -95},  {30, 132},  {-60, 107}, {-110, 60},  {-90, 138}, {-110, -87},
                {22, -162},   {0, -132}, {33, -187}, {66, -142}, {21, -167},  {110, -67}}};
    p.stoneSlotDx = 20;

    p.soapThreshold = 520;
    p.soapPickMovesBrush = false;
    p.soapBake = kSoapBake;

    p.stonePickNeedsSixthUnplaced = false;
    p.raiseStoneWhilePlacing = false;
    p.basketRest = {0, 100, 0.5f, -12};
    p.hintHandStart = centre(-40, 88);
    p.hintHandSwipe = {0, 120, 0.5f, -92};
    p.hintHandBack = centre(0, 88);

    p.basketTargetReturnTime = 2;
    p.stoneButtonOffDelay = 0.5f;
    p.stoneButtonOffTime = 0.5f;
    p.maskOfferDelay = 0.5f;
    p.maskOfferTime = 1;

    p.maskThreshold = 520;
    p.maskPickUnderFinger = true;
    p.maskBake = kMaskBake;
    p.maskReleaseTo = row(0, kHomeRowY);

    // From 100, 99 moves bring the bar to 1 and the next one completes, so the bar does not reach
    // 0.
    p.steamerEnd = SteamerEnd::AtOne;
    return p;
}

}  // namespace

const BackSpaParams& boyBackSpaParams() {
    // Scenes refer to this table through p_, so it must outlive them; a static local does.
    static const BackSpaParams params = makeBoy();
    return params;
}

}  // namespace spa

BoyBackSpa::BoyBackSpa() : BackSpa(spa::boyBackSpaParams()) {}

pe::Scene* BoyBackSpa::createScene(const scenes::SceneRow& row) { return spa::makeSpaScene<BoyBackSpa>(row); }

/*
 * Holds the boy's face spa as one constant table: the order in which nodes are created, their
 * images and places, what each canvas bake draws, and the thresholds and switches that steer the
 * phases. The scene class only passes this table to FaceSpa, which does the playing. Nothing here
 * is computed or changed at run time, so a change to the boy's spa is a change to a value in the
 * table.
 */
#include "spa/BoyFaceSpa.h"

#include "overlays/Sounds.h"

namespace spa {
namespace {

using N = FaceNode;
using B = FaceBake;

// No separate remover and mover buttons, no dust; the eyes under the body;
// the pimple burst early.
constexpr FaceNode kCreationOrder[] = {
    N::EyeBacking,  N::Eyes,        N::Body,         N::BodyCloth,    N::EyeCloth,    N::Footer,
    N::Pimples,     N::PopMarks,    N::PimpleBurst,  N::Hairs,        N::SoapButton,  N::SoapTool,
    N::ShowerButton, N::SoapLayer,  N::ShowerTool,   N::TowelButton,  N::TowelTool,   N::ShowerSpray,
    N::Drops,       N::RemoverTip,  N::RemoverTool,  N::MoverTip,     N::MoverTool,   N::MaskLayer,
    N::BrushButton, N::MaskBottle,  N::SteamerTool,  N::SteamerButton, N::SteamerAir, N::ProgressBar,
    N::Bursts,
};

// The soap bake still has the pimples and hairs, since they are worked on only after the soap. The
// table refers to this array and does not copy it, so it has to stay at namespace scope.
constexpr FaceBake kSoapBake[] = {B::Background,  B::Body,          B::BodyCloth, B::Footer,
                                  B::SoapButton,  B::NavActivities, B::NavNext,   B::NavPrevious,
                                  B::EyeCloth,    B::PimplesAndHairs};
// PopMarks replace PimplesAndHairs, which are gone by the time the mask is spread. The mask layer
// itself is not in the list.
constexpr FaceBake kMaskBake[] = {B::Background, B::Body,          B::BodyCloth, B::PopMarks,    B::Footer,
                                  B::MaskBottle, B::NavActivities, B::NavNext,   B::NavPrevious, B::EyeCloth};

// The home place, the waiting place, both tips and homeY take their height from this one value, so
// tools and buttons stay in one row when it changes. The footer picture has its own height, 136.
constexpr float kY = kHomeRowY;            // the boy's footer row, throughout
// Both layers share one place, so moving it shifts the soap and the mask together over the face.
constexpr At kLayerAt = centre(-5, 114);   // soap and mask layers
// Only the shower and towel tools start here, and both start hidden.
constexpr At kHome = row(0, kY);
// Buttons start here, off the right edge, and so do the soap, remover, mover and steamer tools. Of
// these, the soap button and the soap, remover and mover tools are not marked hidden: their place
// alone keeps them out of sight at the start.
constexpr At kWaiting = offRight(kY);

// Three points have a negative x and three a positive one. The second three are not sorted by x
// (40, 100, 70), so neighbours in the list need not be neighbours on the face.
constexpr pe::Vec2 kHairs[] = {{-50, 230}, {-75, 232}, {-100, 233}, {40, 225}, {100, 235}, {70, 233}};

// Designated initialisers must follow the order in which the struct declares its members, and a
// member left out takes its default. Unlike the boy's back spa, this table is written out in full
// and not copied from the girl's, so each value is set here.
constexpr FaceSpaParams kBoy{
    .scene = {.face = "boy_facespa",
              .giggle = sounds::kGiggleBoy,
              .background = "boy_facespa.png",
              .visitedTable = &boyFaceVisitedPoints,
              .visitedZ = -1,
              .pressedOpacity = 200},
    .creationOrder = kCreationOrder,
    .nodes =
        {
            .body = {.image = "voy.png", .at = centre(15, 0), .still = true},
            .eyeBacking = {.image = "eye_back.png", .at = centre(2.5f, 170), .still = true},
            .eyes = {.image = "eye.png", .at = centre(5, 170), .still = true},
            .bodyCloth = {.image = "girl_hairoil_character-cloth.png", .at = centre(0, -270), .still = true},
            .footer = {.image = "futter_panel.png", .at = row(0, 136), .still = true},
            .eyeCloth =
                {.image = "boy_spa_char_eye_clo.png", .at = centre(4, 187), .z = 25, .hidden = true, .still = true},
            .pimple = {.image = "facespa_pimple_1.png", .z = 1},
            .popMark = {.image = "facespa_pimple_pop_1.png", .hidden = true},
            .pimpleMarker = {.image = "showPoint.png", .hidden = true},
            .hair = {.image = "eyebrows_%d.png", .z = 1},
            .soapButton = {.image = "backspa_spa_soap_btn.png", .at = kWaiting, .still = true},
            .soapTool = {.image = "backspa_spa_soap_move.png", .at = kWaiting, .z = 10},
            .showerButton = {.image = "shower_btn.png", .at = kWaiting, .hidden = true},
            .soapLayer = {.image = "girl_facespa_soap-masck1.png", .at = kLayerAt, .z = 1, .opacity = 0, .still = true},
            .showerTool = {.image = "shower_move.png", .at = kHome, .z = 1, .hidden = true},
            .towelButton = {.image = "Towel.png", .at = kWaiting, .z = 1, .hidden = true},
            .towelTool = {.image = "TowelMove.png", .at = kHome, .z = 1, .hidden = true},
            .drop = {.image = "backspa_drop.png", .hidden = true, .anchor = {1, 1}},
            .removerTip = {.image = "CloseNormal1.png", .at = row(110, kY), .hidden = true, .opacity = 0},
            .removerTool = {.image = "backspa_pimple_remover_mov.png", .at = kWaiting, .z = 5},
            .moverTip = {.image = "CloseNormal1.png", .at = row(110, kY), .hidden = true},
            .moverTool = {.image = "boy_backspa_eyebrow_mover_2.png", .at = kWaiting, .z = 5},
            .maskLayer = {.image = "bottel_mask_2.png", .at = kLayerAt, .hidden = true, .opacity = 0, .still = true},
            .brushButton = {.image = "brush_btn.png", .at = kWaiting, .z = 1, .hidden = true},
            .maskBottle = {.image = "bottel_btn_1.png", .at = kWaiting, .hidden = true, .still = true},
            .steamerTool = {.image = "stimer_move.png", .at = kWaiting, .z = 1, .hidden = true},
            .steamerButton = {.image = "stimer_btn.png", .at = kWaiting, .hidden = true},
            .sprayAt = {1, -60, 1, -70},
        },
    .pimples = {{{55, 278}, {-50, 288}, {15, 30}, {-80, 125}, {-100, 300}, {0, 85}, {45, 75}, {45, 108}, {49, 148}}},
    .hairs = kHairs,
    .drops = {{{80, 125}, {-24, 250}, {38, 300}, {-55, 60}, {-76, 70}, {120, 90}, {70, 110}, {70, 130}, {-78, 250},
               {73, 79}}},
    .homeY = kY,
    .soapRestY = 230,
    .soapIdle = SoapIdle::SlowHops,
    .soapPickMovesBrush = false,
    .toolSpritesArePicked = true,
    .pickedZ = 30,
    .moverRisesWhenPicked = false,
    .moverTipShown = true,
    .steamerPickStopsButton = true,
    .soapBake = kSoapBake,
    .maskBake = kMaskBake,
    .soapThreshold = 280,
    .maskThreshold = 280,
    .towelShowsEyeCloth = true,
    .removerAndMoverHideEyeCloth = false,
    .praisePerPop = true,
    .pluckRepeats = 3,
    .rinseBurstsAtLayer = false,
    .maskHidesPopMarks = true,
};

}  // namespace

// The table is a constant that lives as long as the program, so a caller may keep the reference.
const FaceSpaParams& boyFaceSpaParams() { return kBoy; }

}  // namespace spa

// Safe to call before the object's own part exists, because the function reads no member and the
// table needs no set-up at run time.
BoyFaceSpa::BoyFaceSpa() : FaceSpa(spa::boyFaceSpaParams()) {}

pe::Scene* BoyFaceSpa::createScene(const scenes::SceneRow& row) { return spa::makeSpaScene<BoyFaceSpa>(row); }

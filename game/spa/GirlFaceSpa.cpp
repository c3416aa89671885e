/*
 * Describes the girl's variant of the face spa as constant data: the node creation order, two bake
 * lists, the stray hair positions and the parameter table that ties them together. GirlFaceSpa
 * passes the table to FaceSpa, which keeps a reference to it and reads it while playing the
 * phases. The table holds spans onto the arrays rather than copies, so the arrays must live as
 * long as the table does; at namespace scope they do.
 */
#include "spa/GirlFaceSpa.h"

#include "overlays/Sounds.h"

namespace spa {
namespace {

using N = FaceNode;
using B = FaceBake;

// EyeBacking, Eyes and BodyCloth are absent, so the table gives no sprites for them and neither
// bake list may name BodyCloth. The shower tool must come before its spray and the steamer tool
// before its air, because each emitter is a child of that sprite. Order also settles ties in z:
// the remover tool and its button both have z 5, so the button, listed later, draws over the tool.
constexpr FaceNode kCreationOrder[] = {
    N::Body,        N::Footer,       N::EyeCloth,     N::Pimples,       N::PopMarks,     N::Hairs,
    N::Dust,        N::SoapButton,   N::SoapTool,     N::ShowerButton,  N::SoapLayer,    N::ShowerTool,
    N::TowelButton, N::TowelTool,    N::ShowerSpray,  N::Drops,         N::RemoverTip,   N::RemoverTool,
    N::RemoverButton, N::MoverTip,   N::MoverTool,    N::MoverButton,   N::MaskLayer,    N::BrushButton,
    N::MaskBottle,  N::SteamerTool,  N::SteamerButton, N::SteamerAir,   N::ProgressBar,  N::Bursts,
    N::PimpleBurst,
};

// The eye cloth comes before the pimples and hairs, so these are drawn over it. With nine pimples
// and eight hairs the last item alternates up to pimple 7 and hair 7, then draws pimple 8 alone.
constexpr FaceBake kSoapBake[] = {B::Background,    B::Body,    B::Footer,      B::Dust,     B::SoapButton,
                                  B::NavActivities, B::NavNext, B::NavPrevious, B::EyeCloth, B::PimplesAndHairs};
// The pop marks follow the body directly, so the footer, the bottle and the eye cloth are drawn
// over them.
constexpr FaceBake kMaskBake[] = {B::Background, B::Body,          B::PopMarks, B::Footer,      B::MaskBottle,
                                  B::NavActivities, B::NavNext,    B::NavPrevious, B::EyeCloth};

// Feeds kHome, kWaiting and homeY, so the starting height of the tools agrees with the one home()
// and waiting() compute later. soapRestY is a separate literal, 30 above this row, and does not
// follow a change here.
constexpr float kY = 199;                  // the girl's footer row
constexpr At kLayerAt = centre(-30, 75);   // dust, soap and mask layers
constexpr At kHome = row(0, kY);
constexpr At kWaiting = offRight(kY);

// Eight entries fill kMaxHairs, the size of the hairs_ array, so a ninth needs that constant
// raised and an image eyebrows_9.png. Entry 0 uses eyebrows_1.png, so reordering the positions
// also moves the pictures.
constexpr pe::Vec2 kHairs[] = {{-130, 155}, {-110, 160}, {15, 155},  {80, 158},
                               {45, 158},   {60, 162},   {-65, 158}, {-85, 161}};

// With toolSpritesArePicked false, removerHandle() and moverHandle() return the buttons, which is
// why both tool sprites start hidden and the buttons do not. The pimples and drops need exactly
// nine and ten offsets: an extra one fails to compile, but a forgotten one compiles and becomes
// {0, 0}, the centre of the screen.
constexpr FaceSpaParams kGirl{
    .scene = {.face = "girl_facespa",
              .giggle = sounds::kGiggleGirl,
              .background = "girl_facespa.png",
              .visitedTable = &girlFaceVisitedPoints,
              .visitedZ = -100498,
              .pressedOpacity = 199},
    .creationOrder = kCreationOrder,
    .nodes =
        {
            .body = {.image = "girl_body.png", .at = centre(), .still = true},
            .footer = {.image = "futter_panel.png", .at = row(0, 136), .still = true},
            .eyeCloth =
                {.image = "girl_spa_char_eye_clo.png", .at = centre(-24, 126), .z = 10, .hidden = true, .still = true},
            .pimple = {.image = "facespa_pimple_1.png", .z = 1},
            .popMark = {.image = "facespa_pimple_pop_1.png", .hidden = true},
            .pimpleMarker = {.image = "showPoint.png", .hidden = true},
            .hair = {.image = "eyebrows_%d.png", .z = 1},
            .dust = {.image = "spa_crim_dust.png", .at = kLayerAt, .still = true},
            .soapButton = {.image = "backspa_spa_soap_btn.png", .at = kWaiting, .still = true},
            .soapTool = {.image = "backspa_spa_soap_move.png", .at = kWaiting, .z = 10},
            .showerButton = {.image = "shower_btn.png", .at = kWaiting, .hidden = true},
            .soapLayer = {.image = "girl_facespa_soap-masck.png", .at = kLayerAt, .z = 1, .opacity = 0, .still = true},
            .showerTool = {.image = "shower_move.png", .at = kHome, .z = 2, .hidden = true},
            .towelButton = {.image = "Towel.png", .at = kWaiting, .hidden = true},
            .towelTool = {.image = "TowelMove.png", .at = kHome, .z = 1, .hidden = true},
            .drop = {.image = "backspa_drop.png", .z = 1, .hidden = true, .anchor = {1, 1}},
            .removerTip = {.image = "CloseNormal1.png", .at = row(110, kY), .hidden = true, .opacity = 0},
            .removerTool = {.image = "backspa_pimple_remover_mov.png", .at = kWaiting, .z = 5, .hidden = true},
            .removerButton = {.image = "backspa_pimple_remover_move_btn.png", .at = kWaiting, .z = 5},
            .moverTip = {.image = "CloseNormal1.png", .at = row(110, kY), .hidden = true},
            .moverTool = {.image = "boy_backspa_eyebrow_mover_2.png", .at = kHome, .z = 5, .hidden = true},
            .moverButton = {.image = "boy_backspa_eyebrow_mover_btn.png", .at = kWaiting, .z = 5},
            .maskLayer = {.image = "bottel_mask_1.png", .at = kLayerAt, .hidden = true, .opacity = 0, .still = true},
            .brushButton = {.image = "brush_btn.png", .at = kWaiting, .z = 1, .hidden = true},
            .maskBottle = {.image = "bottel_btn_1.png", .at = kWaiting, .hidden = true, .still = true},
            .steamerTool = {.image = "stimer_move.png", .at = kWaiting, .z = 1, .hidden = true},
            .steamerButton = {.image = "stimer_btn.png", .at = kWaiting, .hidden = true},
            .sprayAt = {0.5f, 0, 0.5f, 40},
        },
    .pimples = {{{-125, 38}, {-80, 40}, {-100, 30}, {55, 38}, {65, 40}, {70, 30}, {-85, 195}, {10, 198}, {47, 205}}},
    .hairs = kHairs,
    .drops = {{{-120, 48}, {-88, 50}, {-110, 40}, {50, 48}, {60, 43}, {76, 40}, {-80, 205}, {16, 208}, {49, 206},
               {79, 220}}},
    .homeY = kY,
    .soapRestY = 229,
    .soapIdle = SoapIdle::ShowThenHintBounce,
    .soapPickMovesBrush = true,
    .toolSpritesArePicked = false,
    .pickedZ = 110,
    .moverRisesWhenPicked = true,
    .moverTipShown = false,
    .steamerPickStopsButton = false,
    .soapBake = kSoapBake,
    .maskBake = kMaskBake,
    .soapThreshold = 150,
    .maskThreshold = 170,
    .towelShowsEyeCloth = false,
    .removerAndMoverHideEyeCloth = true,
    .praisePerPop = false,
    .pluckRepeats = 2,
    .rinseBurstsAtLayer = true,
    .maskHidesPopMarks = false,
};

}  // namespace

const FaceSpaParams& girlFaceSpaParams() { return kGirl; }

}  // namespace spa

// FaceSpa stores this reference and not a copy, so it must be given the static table, never a
// temporary.
GirlFaceSpa::GirlFaceSpa() : FaceSpa(spa::girlFaceSpaParams()) {}

pe::Scene* GirlFaceSpa::createScene(const scenes::SceneRow& row) { return spa::makeSpaScene<GirlFaceSpa>(row); }

/*
 * Supplies the girl's back spa as data and binds it to the shared BackSpa code. One constant table
 * holds the sprites, positions, thresholds, timings and rule switches, and it refers to the two
 * bake lists and the layer position defined above it. Creating the scene constructs GirlBackSpa,
 * whose constructor hands that table to the base class; no phase logic is written here. The
 * accessor gives other code the same table, so a value changed here also reaches a variant that is
 * built from it.
 */
#include "spa/GirlBackSpa.h"

#include "overlays/Sounds.h"

namespace spa {
namespace {

using B = BakeItem;

// Used through soapBake. The pimples belong in this list because they are still on the back while
// it is soaped; dust and the soap button appear here and not in the mask list.
constexpr BakeItem kSoapBake[] = {B::Background, B::Body, B::Overlay, B::Footer, B::Dust,
                                  B::SoapButton, B::NavActivities, B::NavNext, B::Pimples};
// Used through maskBake. By the mask phase the pop marks stand where the pimples were and the mask
// button replaces the soap button, so an item added to one list does not automatically belong in
// the other.
constexpr BakeItem kMaskBake[] = {B::Background, B::Body,       B::Overlay,       B::Footer,
                                  B::PopMarks,   B::MaskButton, B::NavActivities, B::NavNext};

// One constant places all three layers, so they keep lining up when it is changed. Giving a single
// layer its own position would shift it against the other two.
constexpr At kLayerAt = centre(-30, -37);  // dust, soap and mask layers

// Designated initialisers must follow the declaration order of the struct, so a new entry goes
// where its field is declared, not at the end. The soap layer starts shown but at opacity 0, while
// the mask layer is hidden as well, so it needs both to be shown and to gain opacity before it can
// be seen. The six stone slots are evenly spaced by 75: -212 + 5 * 75 = 163 gives the last one. A
// slot moved alone breaks that spacing.
constexpr BackSpaParams kGirl{
    .scene = {.giggle = sounds::kGiggleGirl,
              .background = "backspa_ps_girl_.png",
              .visitedTable = &girlBackVisitedPoints},
    .nodes =
        {
            .body = {.image = "body.png", .at = centre(0, 18), .still = true},
            .overlay = {.image = "Layer-1-copy.png", .at = centre(0, -350), .still = true},
            .footer = {.image = "futter_panel.png", .at = row(0, 136), .still = true},
            .dust = {.image = "backspa_dust.png", .at = kLayerAt, .still = true},
            .pimple = {.image = "facespa_pimple_1.png", .z = 1},
            .removerButton = {.image = "backspa_pimple_remover_move_btn.png", .at = offRight(199), .z = 5},
            .soapButton = {.image = "backspa_spa_soap_btn.png", .at = offRight(kHomeRowY), .still = true},
            .soapTool = {.image = "backspa_spa_soap_move.png", .at = offRight(kHomeRowY), .z = 10},
            .showerButton = {.image = "shower_btn.png", .at = offRight(kHomeRowY), .hidden = true},
            .soapLayer = {.image = "backspa_soap-masck.png", .at = kLayerAt, .opacity = 0, .still = true},
            .showerTool = {.image = "shower_move.png", .at = row(0, kHomeRowY), .z = 10, .hidden = true},
            .towelButton = {.image = "Towel.png", .at = offRight(kHomeRowY), .z = 10, .hidden = true},
            .towelTool = {.image = "TowelMove.png", .at = row(0, kHomeRowY), .z = 10, .hidden = true},
            .drop = {.image = "backspa_drop.png", .hidden = true, .anchor = {1, 1}},
            .hintHand = {.image = "Stone_move_hand.png", .at = point(0, 0), .z = 12, .hidden = true},
            .removerTip = {.image = "CloseNormal1.png", .at = row(110, kHomeRowY), .hidden = true, .opacity = 0},
            .removerTool = {.image = "backspa_pimple_remover_mov.png", .at = offRight(kHomeRowY), .z = 5},
            .popMark = {.image = "facespa_pimple_pop_1.png", .hidden = true},
            .pimpleMarker = {.image = "showPoint.png", .hidden = true},
            .stoneButton = {.image = "back_ston_btn.png", .at = offRight(kHomeRowY), .hidden = true},
            .basket = {.image = "back_ston_move.png", .at = {-0.5f, 0, 0.5f, -12}, .hidden = true},
            .stoneTarget = {.image = "CloseNormal1.png", .hidden = true, .opacity = 0},
            .stone = {.image = "backspa_stone_%d.png", .at = row(0, kHomeRowY), .hidden = true},
            .slotMarker = {.image = "showPoint.png", .hidden = true},
            .basketTarget = {.image = "CloseNormal1.png", .at = point(0, 0), .opacity = 0},
            .clock = {.image = "backspa_clock.png", .at = {1, -125, 0.5f, 0}, .hidden = true},
            .hourHand = {.image = "backspa_clock_hand_1.png", .at = {1, -117, 0.5f, -21}, .z = 1, .hidden = true},
            .minuteHand = {.image = "backspa_clock_hand_2.png",
                           .at = {1, -125, 0.5f, -21},
                           .z = 2,
                           .hidden = true,
                           .anchor = {0.5f, 0.1f}},
            .maskLayer =
                {.image = "backspa_boattel_1_masck.png", .at = kLayerAt, .hidden = true, .opacity = 0, .still = true},
            .maskTool = {.image = "bottel_mover.png", .at = offRight(kHomeRowY), .z = 100, .hidden = true},
            .maskButton = {.image = "masck_bottel_btn.png", .at = offRight(kHomeRowY), .hidden = true, .still = true},
            .steamerTool = {.image = "stimer_move.png", .at = offRight(kHomeRowY), .z = 1, .hidden = true},
            .steamerButton = {.image = "stimer_btn.png", .at = offRight(kHomeRowY), .hidden = true},
            .removerButtonAfterTool = false,
        },
    .pimples = {{{100, 88}, {0, -100}, {0, -147}, {75, -102}, {-33, 88}, {-63, 138}, {33, -87}}},
    .drops = {{{100, 125}, {0, 31},     {0, 39},     {75, -178}, {-133, -18}, {-63, 88},  {33, -59},
               {-100, -153}, {0, -95},  {30, 132},   {-60, 102}, {-110, 60},  {-90, 138}, {-140, -87},
               {22, -163},   {0, -132}, {33, -138},  {66, -142}, {21, -167},  {110, 80}}},
    .stoneSlotDx = -40,
    .stoneSlotDy = {-212, -137, -62, 13, 88, 163},
    .soapThreshold = 450,
    .soapPickMovesBrush = true,
    .soapBake = kSoapBake,
    .stonePickNeedsSixthUnplaced = true,
    .raiseStoneWhilePlacing = true,
    .basketRest = {0, 100, 0.5f, -12},
    .hintHandStart = centre(-40, 88),
    .hintHandSwipe = {0, 120, 0.5f, -50},
    .hintHandBack = centre(0, 88),
    .basketTargetReturnTime = 0.5f,
    .stoneButtonOffDelay = 1.5f,
    .stoneButtonOffTime = 1.2f,
    .maskOfferDelay = 1.5f,
    .maskOfferTime = 1.2f,
    .maskThreshold = 500,
    .maskPickUnderFinger = false,
    .maskBake = kMaskBake,
    .maskReleaseTo = row(10, kHomeRowY),
    .steamerEnd = SteamerEnd::AfterEmpty,
};

}  // namespace

// The table is local to this file, so other code reaches it through this reference. It is a
// compile-time constant, so it is already filled in when another file's static data is built from
// it. A variant has to copy it first, as it is const.
const BackSpaParams& girlBackSpaParams() { return kGirl; }

}  // namespace spa

// The class lies outside namespace spa, hence the qualified call. The table has static storage and
// so outlives every scene built on it.
GirlBackSpa::GirlBackSpa() : BackSpa(spa::girlBackSpaParams()) {}

// Naming GirlBackSpa as the template argument selects the concrete class; the row is passed on
// unchanged.
pe::Scene* GirlBackSpa::createScene(const scenes::SceneRow& row) { return spa::makeSpaScene<GirlBackSpa>(row); }

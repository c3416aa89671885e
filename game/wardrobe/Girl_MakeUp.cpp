/*
 * Lays out the make-up scene as constant tables that WardrobeScene reads through the reference it
 * is given. The praise voice comes with the tap here, not with the dressing, and on a category
 * change the column is laid out before it is moved.
 */
#include "wardrobe/Girl_MakeUp.h"

namespace {

using namespace wardrobe;

constexpr Place kListPlace{1, -160, 0.5f, -125};  // (W - 160, H/2 - 125)
constexpr float kListMargin = 50;

constexpr SpriteSpec kBackdrop[] = {
    {"mackup_ps.png", fromCentre(0, 0), 0},
    {"mackup_psgirl.png", fromCentre(0, 30), 1, true, true},
    {"futter_panel.png", {0.5f, 0, 0, 136}, 2},
    {"mackup_psside_penal.png", {1, -100, 0.5f, 100}, 0},  // behind the thumbnail column
};

// The eyelashes alone set the last flag, onLids, so bringCharacterToLife folds them with the lids
// and has the face carry the other four. A name is also part of the key in the store, so renaming
// a row detaches choices saved earlier.
constexpr CategorySpec kCategories[] = {
    // name                  worn position          z   button position       column     margin       pulses
    {"mackup_psearing",    fromCentre(-27, 35),  10, {0.5f, -300, 0, 200}, kListPlace, kListMargin, true},
    {"mackup_pseye",       fromCentre(-22, 134),  9, {0.5f, -150, 0, 200}, kListPlace, kListMargin, true},
    {"mackup_pseyelashes", fromCentre(-28, 155),  6, {0.5f, 0, 0, 200},    kListPlace, kListMargin, true, true},
    {"mackup_pslips",      fromCentre(-25, 22),   7, {0.5f, 150, 0, 200},  kListPlace, kListMargin, true},
    {"mackup_pscheekglow", fromCentre(-25, 29),   8, {0.5f, 300, 0, 200},  kListPlace, kListMargin, true},
};

constexpr WardrobeLayout kLayout{
    .backdrop = kBackdrop,
    .categories = kCategories,
    .thumbnails = 10,
    .list = {{160, 470}, kListPlace, kListMargin},
    .flyingZ = 10,
    .menuZ = 100,
    .praise = PraiseAt::Tap,
    .layoutListBeforePlacing = true,
    .face = "makeup_girl",
    .dressed = &reactions::kMirrorLook,
    .giggle = sounds::kGiggleGirl,
};

}  // namespace

Girl_MakeUp::Girl_MakeUp() : WardrobeScene(kLayout) {}

const wardrobe::WardrobeLayout& Girl_MakeUp::layout() { return kLayout; }

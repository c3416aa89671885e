/*
 * Describes the girl's dressing scene as constant tables and hands them to WardrobeScene, which
 * does the work at run time. The base class keeps a reference to kLayout, and the spans in kLayout
 * point into the arrays above it, so they must all stay constants with static lifetime.
 */
#include "wardrobe/Girl_DressUp.h"

namespace {

using namespace wardrobe;

constexpr Place kListPlace{1, -155, 0.5f, -125};  // (W - 155, H/2 - 125)
constexpr float kListMargin = 50;

constexpr SpriteSpec kBackdrop[] = {
    {"girl_dressup.png", fromCentre(0, 0), 0},
    {"GirlDress.png", fromCentre(0, 100), 0, true},
    {"futter_panel.png", {0.5f, 0, 0, 135}, 2},
    {"mackup_psside_penal.png", {1, -100, 0.5f, 100}, 0},  // behind the thumbnail column
};

// Row order matters: the index becomes the button's tag, and row 0 supplies the thumbnails and the
// pulse on arrival. The buttons stand 150 points apart, from W/2 - 300 to W/2 + 300.
constexpr CategorySpec kCategories[] = {
    // name        worn position            z   button position       column     margin       pulses
    {"cap",      fromCentre(-10, 461), 10, {0.5f, -300, 0, 200}, kListPlace, kListMargin, true},
    {"hire",     fromCentre(15, 324),   9, {0.5f, -150, 0, 200}, kListPlace, kListMargin, true},
    {"shoes",    fromCentre(47, -70),   6, {0.5f, 0, 0, 200},    kListPlace, kListMargin, true},
    {"dress",    fromCentre(23, 52),    7, {0.5f, 150, 0, 200},  kListPlace, kListMargin, true},
    {"necklace", fromCentre(12, 308),  11, {0.5f, 300, 0, 200},  kListPlace, kListMargin, true},
};

constexpr WardrobeLayout kLayout{
    .backdrop = kBackdrop,
    .categories = kCategories,
    .thumbnails = 10,
    .list = {{160, 460}, kListPlace, kListMargin},
    .flyingZ = 10,
    .menuZ = 0,
    .praise = PraiseAt::Dressing,
    .layoutListBeforePlacing = false,
    .face = "girl_dress",
    .dressed = &reactions::kNewItem,
    .giggle = sounds::kGiggleGirl,
};

}  // namespace

Girl_DressUp::Girl_DressUp() : WardrobeScene(kLayout) {}

const wardrobe::WardrobeLayout& Girl_DressUp::layout() { return kLayout; }

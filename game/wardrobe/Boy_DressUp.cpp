#include "wardrobe/Boy_DressUp.h"

namespace {

using namespace wardrobe;

constexpr Place kListPlace{1, -165, 0.5f, -120};        // (W - 165, H/2 - 120)
constexpr Place kShirtListPlace{1, -155, 0.5f, -120};   // ten points further right

constexpr SpriteSpec kBackdrop[] = {
    {"boy dressup.png", fromCentre(0, 0), 0},
    {"boy_BODY.png", fromCentre(0, 100), 1, true},
    {"futter_panel.png", {0.5f, 0, 0, 135}, 2},
    {"mackup_psside_penal.png", {1, -100, 0.5f, 100}, 0},  // behind the thumbnail column
};

// Only the hair button pulses; each category has its own gap in the column.
constexpr CategorySpec kCategories[] = {
    // name       worn position          z   button position      column           margin  pulses
    {"hair",    fromCentre(-8, 390),  10, {0.2f, 0, 0, 200}, kListPlace,      30,     true},
    {"pent",    fromCentre(-4, -20),   9, {0.5f, 0, 0, 200}, kListPlace,      40,     false},
    {"t_shirt", fromCentre(4, 199),   11, {0.8f, 0, 0, 200}, kShirtListPlace, 30,     false},
};

constexpr WardrobeLayout kLayout{
    .backdrop = kBackdrop,
    .categories = kCategories,
    .thumbnails = 10,
    .list = {{160, 470}, kListPlace, 20},
    .flyingZ = 15,
    .menuZ = 0,
    .praise = PraiseAt::Dressing,
    .layoutListBeforePlacing = false,
    .face = "boy_dress",
    .dressed = &reactions::kNewItem,
    .giggle = sounds::kGiggleBoy,
};

}  // namespace

Boy_DressUp::Boy_DressUp() : WardrobeScene(kLayout) {}

const wardrobe::WardrobeLayout& Boy_DressUp::layout() { return kLayout; }

/*
 * Keeps the playing order in one constant table and answers two lookups over it: which activity a
 * scene belongs to, and where a navigation item leads. Each row repeats its neighbours' scene
 * numbers, so adding, removing or moving an activity also means editing the rows on either side.
 */
#include "app/ActivityChain.h"

#include "app/SceneRegistry.h"

namespace activities {

namespace {

using namespace scenes;

constexpr Activity kChain[] = {
    {"girl back spa", kGirlBackSpa, kNone, kGirlFaceSpa, "GIRL-BACKSPA"},
    {"girl face spa", kGirlFaceSpa, kGirlBackSpa, kGirlHandSpa, "GIRL-FACESPA"},
    {"girl hand spa", kGirlHandSpa, kGirlFaceSpa, kGirlLegSpa, "GIRL-HANDSPA"},
    {"girl leg spa", kGirlLegSpa, kGirlHandSpa, kGirlMakeUp, "GIRL-LEGSPA"},
    {"girl make-up", kGirlMakeUp, kGirlLegSpa, kGirlDressUp, "GIRL-MACKUP"},
    {"girl dress-up", kGirlDressUp, kGirlMakeUp, kBoyBackSpa, "GIRL-DRESSUP"},
    {"boy back spa", kBoyBackSpa, kGirlDressUp, kBoySaloon, "BOY-BACKSPA"},
    {"boy salon", kBoySaloon, kBoyBackSpa, kBoyFaceSpa, "BOY-SALON"},
    {"boy face spa", kBoyFaceSpa, kBoySaloon, kBoyDressUp, "BOY-FACESPA"},
    {"boy dress-up", kBoyDressUp, kBoyFaceSpa, kNone, "BOY-DRESSUP"},
};

static_assert(std::size(kChain) == kActivityCount);

}  // namespace

std::span<const Activity> chain() { return kChain; }

const Activity* activityOf(int scene) {
    for (const Activity& a : kChain)
        if (a.scene == scene) return &a;
    return nullptr;
}

int navigationTarget(int scene, NavTag tag) {
    // Answered before the lookup, so the strip can be reached even from a scene that has no row.
    if (tag == kNavActivities) return kLevel;
    const Activity* a = activityOf(scene);
    if (!a) return kNone;
    return tag == kNavPrevious ? a->previous : a->next;
}

}  // namespace activities

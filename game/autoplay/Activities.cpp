/*
 * Describes to the autoplay player how each activity is played. The spas and the salon are tables
 * of phases, each naming a way of playing, the picture of the tool and the picture it works on;
 * the make-up and dress-up activities have captions for their categories instead. The Play
 * functions hand these tables to the activity chain, and chainSpecs() walks the chain once, calls
 * each row's Play function and joins the result with the scene number and name. The public lookups
 * all read that one list.
 */
#include "autoplay/Activities.h"

#include <vector>

#include "app/ActivityChain.h"

namespace autoplay {

namespace {

// The working points of the tools, as offsets from the finger to the
// picture being hit: the pimple remover's tip sits 120 left of and 53 above
// the finger, the eyebrow mover's 50 left and 20 above, the scissors' 80
// left and 30 above.
constexpr pe::Vec2 kRemoverAim{120, -53};
constexpr pe::Vec2 kMoverAim{50, -20};
constexpr pe::Vec2 kScissorsAim{80, -30};

constexpr const char* kSoap = "backspa_spa_soap_move.png";
constexpr const char* kShower = "shower_btn.png";
constexpr const char* kTowel = "Towel.png";
constexpr const char* kDrops = "backspa_drop.png";
constexpr const char* kPimples = "facespa_pimple_1.png";
constexpr const char* kSteamer = "stimer_btn.png";
constexpr const char* kBrush = "brush_btn.png";

// A Cover phase and the Rinse phase after it name the same mask picture, so a renamed mask must
// change in both rows. "shower" and "towel" each occur twice, so a phase's label alone does not
// identify it.
constexpr PhaseSpec kGirlBack[] = {
    {"soap", Way::Cover, kSoap, "backspa_soap-masck.png"},
    {"shower", Way::Rinse, kShower, "backspa_soap-masck.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"pimples", Way::HitEach, "backspa_pimple_remover_move_btn.png", kPimples, kRemoverAim},
    {"stones on", Way::PlaceStones, "back_ston_btn.png", "backspa_stone_"},
    {"stones off", Way::TakeStonesOff, "back_ston_move.png", "backspa_stone_"},
    {"mask", Way::Cover, "bottel_mover.png", "backspa_boattel_1_masck.png"},
    {"shower", Way::Rinse, kShower, "backspa_boattel_1_masck.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"steamer", Way::Steam, kSteamer, nullptr},
};

// Differs from the girl's back only in its two mask pictures, the soap's and the bottle's; a
// change to a shared tool or target belongs in both tables.
constexpr PhaseSpec kBoyBack[] = {
    {"soap", Way::Cover, kSoap, "backspa_soap_back.png"},
    {"shower", Way::Rinse, kShower, "backspa_soap_back.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"pimples", Way::HitEach, "backspa_pimple_remover_move_btn.png", kPimples, kRemoverAim},
    {"stones on", Way::PlaceStones, "back_ston_btn.png", "backspa_stone_"},
    {"stones off", Way::TakeStonesOff, "back_ston_move.png", "backspa_stone_"},
    {"mask", Way::Cover, "bottel_mover.png", "backspa_boattel_1_masck1.png"},
    {"shower", Way::Rinse, kShower, "backspa_boattel_1_masck1.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"steamer", Way::Steam, kSteamer, nullptr},
};

// Has an eyebrows phase where the back has its two stone phases, and puts the mask on with the
// brush, not the bottle.
constexpr PhaseSpec kGirlFace[] = {
    {"soap", Way::Cover, kSoap, "girl_facespa_soap-masck.png"},
    {"shower", Way::Rinse, kShower, "girl_facespa_soap-masck.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"pimples", Way::HitEach, "backspa_pimple_remover_move_btn.png", kPimples, kRemoverAim},
    {"eyebrows", Way::HitEach, "boy_backspa_eyebrow_mover_btn.png", "eyebrows_", kMoverAim},
    {"mask", Way::Cover, kBrush, "bottel_mask_1.png"},
    {"shower", Way::Rinse, kShower, "bottel_mask_1.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"steamer", Way::Steam, kSteamer, nullptr},
};

// The boy's pimple remover and eyebrow mover wait in the footer as
// themselves: their tool sprites are what the player touches.
constexpr PhaseSpec kBoyFace[] = {
    {"soap", Way::Cover, kSoap, "girl_facespa_soap-masck1.png"},
    {"shower", Way::Rinse, kShower, "girl_facespa_soap-masck1.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"pimples", Way::HitEach, "backspa_pimple_remover_mov.png", kPimples, kRemoverAim},
    {"eyebrows", Way::HitEach, "boy_backspa_eyebrow_mover_2.png", "eyebrows_", kMoverAim},
    {"mask", Way::Cover, kBrush, "bottel_mask_2.png"},
    {"shower", Way::Rinse, kShower, "bottel_mask_2.png"},
    {"towel", Way::HitEach, kTowel, kDrops},
    {"steamer", Way::Steam, kSteamer, nullptr},
};

// Shaving brush and razor are both Rinse phases on the same foam picture and differ only in the
// tool.
constexpr PhaseSpec kBoySalon[] = {
    {"trimmer", Way::HitEach, "trimear_btn.png", "Beard_Shave_cut"},
    {"foam tubes", Way::HitEach, "tubes_btn.png", "showPoint.png"},
    {"shaving brush", Way::Rinse, "seving_brush_btn.png", "boy_face_foam.png"},
    {"razor", Way::Rinse, "astro_btn.png", "boy_face_foam.png"},
    {"scissors", Way::HitEach, "seasor_btn.png", "hire_cut_demo_", kScissorsAim},
};

// The left side must match the scene's category name letter for letter, odd spellings included. A
// category needs a row only when its own name would not do as a caption.
constexpr CategoryCaption kMakeUp[] = {
    {"mackup_psearing", "earrings"}, {"mackup_pseye", "eye shadow"}, {"mackup_pseyelashes", "eyelashes"},
    {"mackup_pslips", "lipstick"},   {"mackup_pscheekglow", "cheek glow"},
};
constexpr CategoryCaption kGirlDress[] = {{"hire", "hair"}};
constexpr CategoryCaption kBoyDress[] = {{"pent", "trousers"}, {"t_shirt", "T-shirt"}};

// Built on the first call and never changed afterwards, so spans and pointers into the list stay
// valid until the program ends.
const std::vector<ActivitySpec>& chainSpecs() {
    static const std::vector<ActivitySpec> specs = [] {
        std::vector<ActivitySpec> out;
        for (const activities::Activity& a : activities::chain()) {
            // An activity without a Play function still gets its entry, with no phases and no
            // captions, so the list has one entry per chain row, in chain order.
            const Play play = a.making.play ? a.making.play() : Play{};
            out.push_back({a.scene, a.name, play.phases, play.captions});
        }
        return out;
    }();
    return specs;
}

}  // namespace

// The tables have static storage, so whatever a Play keeps of them outlives the call.
Play girlBackSpaPlay() { return {kGirlBack}; }
Play boyBackSpaPlay() { return {kBoyBack}; }
Play girlFaceSpaPlay() { return {kGirlFace}; }
Play boyFaceSpaPlay() { return {kBoyFace}; }
Play boySalonPlay() { return {kBoySalon}; }
// The empty first part means no phases: the dressing activities give captions only.
Play girlMakeUpPlay() { return {{}, kMakeUp}; }
Play girlDressUpPlay() { return {{}, kGirlDress}; }
Play boyDressUpPlay() { return {{}, kBoyDress}; }

// With the boy's dress-up captions "pent" gives "trousers", while a category that has no row comes
// back unchanged.
std::string ActivitySpec::captionOf(const std::string& category) const {
    for (const CategoryCaption& c : captions)
        if (category == c.category) return c.caption;
    return category;
}

std::span<const ActivitySpec> activityChain() { return chainSpecs(); }

// Null for a number that no chain row carries, so callers must check before using the result.
const ActivitySpec* activityOfScene(int n) {
    for (const ActivitySpec& a : chainSpecs())
        if (a.scene == n) return &a;
    return nullptr;
}

}  // namespace autoplay

// How one activity is played, as plain tables: the ways of playing a phase,
// a phase's pictures and a wardrobe's captions. A scene framework that makes
// an activity from parameters gives its play in these terms (spa/LimbSpa.h);
// the rest of the player is in autoplay/Activities.h and autoplay/Player.h.
#pragma once

#include <span>

#include "engine/base/Types.h"

namespace autoplay {

enum class Way {
    Cover,          // rub the tool over the body until the scene lets go of it
    Rinse,          // keep the tool moving over `target` until the scene lets go of it
    Steam,          // keep the tool moving anywhere until the bar is drained
    HitEach,        // touch every `target` node (tag not yet 0) with the tool's working point
    PlaceStones,    // carry a stone from `pick` onto each shown stone target
    TakeStonesOff,  // carry each placed stone (`target`) into the basket (`pick`)
};

struct PhaseSpec {
    const char* name;    // caption of the phase
    Way way;
    const char* pick;    // the picture touched to take the tool
    const char* target;  // Cover/Rinse: the layer worked on; HitEach/stones: the prefix of the pictures to hit
    pe::Vec2 aim{};      // HitEach: where the finger goes, from the centre of a picture to hit
};

// A wardrobe category's caption ("mackup_pslips" reads "lipstick").
struct CategoryCaption {
    const char* category;
    const char* caption;
};

// How one activity is played.
struct Play {
    std::span<const PhaseSpec> phases;               // empty for a wardrobe: its categories are its phases
    std::span<const CategoryCaption> captions = {};  // a wardrobe's captions
};

}  // namespace autoplay

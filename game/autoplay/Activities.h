// The activities as a player knows them: for each phase, how it is played
// (the way), which picture is touched to take the tool, and which pictures
// the tool works on. Where to touch comes from the screen at play time; a
// play only names the pictures. Each row of the activity chain
// (app/ActivityChain.h) gives its activity's play: one of the tables below,
// or one its framework makes from the scene's parameters.
//
// How a phase is known to be done, from the dump alone: a care scene lets go
// of the tool (its activeTool goes back to 79) while the finger still holds
// it; the stones are done when every stone's tag says so (0..5 placed, 10 in
// the basket); a wardrobe category when its worn picture is the one chosen.
#pragma once

#include <span>
#include <string>

#include "autoplay/Play.h"

namespace autoplay {

// The plays of the scene classes that are not made from a framework's parameters.
Play girlBackSpaPlay();
Play boyBackSpaPlay();
Play girlFaceSpaPlay();
Play boyFaceSpaPlay();
Play boySalonPlay();
Play girlMakeUpPlay();
Play girlDressUpPlay();
Play boyDressUpPlay();

struct ActivitySpec {
    int scene;
    const char* name;
    std::span<const PhaseSpec> phases;  // empty for a wardrobe: its categories are its phases
    std::span<const CategoryCaption> captions = {};
    bool wardrobe() const { return phases.empty(); }
    // The caption of a wardrobe category (the category name where none is given).
    std::string captionOf(const std::string& category) const;
};

// Every row of the activity chain (app/ActivityChain.h) with its play, in
// the chain's order.
std::span<const ActivitySpec> activityChain();
// The activity of scene number n, or null.
const ActivitySpec* activityOfScene(int n);

}  // namespace autoplay

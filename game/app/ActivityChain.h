// The activities in the order a child plays them, one row each: the row is
// all there is to registering an activity. Its name, its scene number, the
// factory that builds its scene and the way the autoplay player plays it,
// and its entry on the activity strip. Everything else is read from the
// table: the router finds the factory here, the scenes their own number and
// where their previous and next items lead (the rows before and after), the
// strip its entries, the autoplay player its order, the tests and the tools
// their lists. checkChain() holds the rows to what those readers rely on.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneRegistry.h"
#include "autoplay/Activities.h"

namespace activities {

inline constexpr int kNone = -1;  // no previous or next activity

// How an activity is made and played: a scene class's own factory and its
// autoplay table, or what a framework gives for a parameter value (see
// spa::limbActivity in spa/LimbSpa.h).
struct Making {
    scenes::SceneFactory make;     // builds the scene; makes nothing when null
    autoplay::Play (*play)();      // how the autoplay player plays it
};

struct Activity {
    const char* name;   // as the autoplay player reports it
    int scene;          // its scene number; the rows' numbers run on from scenes::kLevel + 1
    Making making;
    const char* strip;  // the strip's entry, also its picture "<strip>.png"
};

// In the strip's order, from the girl back spa to the boy dress-up.
std::span<const Activity> chain();
// The number of activities.
inline int activityCount() { return static_cast<int>(chain().size()); }
// The activity of scene number n, or null.
const Activity* activityOf(int scene);
// The scene number of the row whose scene `factory` builds, or kNone: how a
// scene learns its own number.
int sceneMadeBy(scenes::SceneFactory factory);
// The activity before and after that of scene n, kNone at either end of the
// chain (and for a number that is no activity's).
int previousOf(int scene);
int nextOf(int scene);
// The strip picture of an activity: "<strip>.png".
std::string stripPicture(const Activity& a);

// What is wrong with `rows` as a chain, one message a problem, each naming
// its row: a row without a factory or an autoplay way, a scene number or a
// factory two rows share, numbers that do not run on one after another from
// the first activity, a strip picture that `hasPicture` does not find.
std::vector<std::string> checkChain(std::span<const Activity> rows,
                                    const std::function<bool(std::string_view)>& hasPicture);
// The start-up check of the game's own chain (or of `rows`): a row that
// cannot be built or played stops the program with its messages on stderr; a
// missing strip picture is a missing asset (logged, the strip shows no
// picture there).
void checkChainAtStart(std::span<const Activity> rows = chain());

// The navigation items of an activity's screen, in the order they are made;
// an item whose target is kNone is left out.
enum NavTag : int { kNavActivities = 0, kNavPrevious = 1, kNavNext = 2 };
struct NavItem {
    NavTag tag;
    const char* image;
    float fw, dx, fh, dy;  // at (fw * width + dx, fh * height + dy) of the window
};
inline constexpr NavItem kNavItems[] = {
    {kNavActivities, "setting_btn.png", 0, 70, 1, -60},
    {kNavPrevious, "right_btn.png", 0, 200, 1, -60},
    {kNavNext, "left_btn.png", 1, -60, 1, -60},
};
// Where item `tag` of the activity on scene `scene` leads: the activity
// strip, the previous or the next activity; kNone when there is none.
int navigationTarget(int scene, NavTag tag);

}  // namespace activities

// The activities in the order a child plays them, one row each: the row is
// all there is to registering an activity. Its name, its scene number, the
// factory that builds its scene and the way the autoplay player plays it,
// and its entry on the activity strip. Everything else is read from the
// table: the router finds the factory here and hands each scene its row (its
// own number and the numbers of the rows before and after), the strip its
// entries, the autoplay player its order, the tests and the tools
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
// The activity before and after that of scene n, kNone at either end of the
// chain (and for a number that is no activity's).
int previousOf(int scene);
int nextOf(int scene);
// The row the scene of an activity is handed: its number and its neighbours'.
scenes::SceneRow rowOf(const Activity& a);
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

}  // namespace activities

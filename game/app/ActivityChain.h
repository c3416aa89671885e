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
    // What its stored keys begin with; null (the default) gives keys of its
    // own, "<strip>." before each of its names.
    const char* keyPrefix = nullptr;
};

// The key prefix of the wardrobes whose choices have always been stored
// under their categories' bare names: kept, so that stored files stay
// readable.
inline constexpr const char* kBareNames = "";

// In the strip's order.
std::span<const Activity> chain();
// The number of activities.
inline int activityCount() { return static_cast<int>(chain().size()); }
// The activity of scene number n, or null.
const Activity* activityOf(int scene);
// The activity before and after that of scene n, kNone at either end of the
// chain (and for a number that is no activity's).
int previousOf(int scene);
int nextOf(int scene);
// The row the scene of an activity is handed: its number, its neighbours'
// and its key prefix.
scenes::SceneRow rowOf(const Activity& a);
// The choices an activity stores, under their store keys.
std::vector<scenes::StoredChoice> storedChoices(const Activity& a);
// Every activity's stored choices, in the chain's order.
std::vector<scenes::StoredChoice> allStoredChoices(std::span<const Activity> rows = chain());
// The strip picture of an activity: "<strip>.png".
std::string stripPicture(const Activity& a);

// A problem of a chain, by what it stops.
struct Problem {
    enum Stops {
        Start,     // the game cannot be built from the rows: start-up stops
        Autoplay,  // the game plays, the autoplay cannot: it refuses to start
        Nothing,   // a missing asset: logged, and the game goes on
    };
    Stops stops;
    std::string message;  // names the row
};
// What is wrong with `rows` as a chain, each problem naming its row: a row
// without a factory or an autoplay play, a scene number, a factory or a
// store key two rows share, numbers that do not run on one after another
// from the first activity, a strip picture that `hasPicture` does not find.
std::vector<Problem> chainProblems(std::span<const Activity> rows,
                                   const std::function<bool(std::string_view)>& hasPicture);
// Their messages alone.
std::vector<std::string> checkChain(std::span<const Activity> rows,
                                    const std::function<bool(std::string_view)>& hasPicture);
// The start-up check of the game's own chain (or of `rows`): a row that
// cannot be built stops the program with its messages on stderr; a row the
// autoplay cannot play and a missing strip picture are logged (the strip
// shows no picture there) and the game goes on.
void checkChainAtStart(std::span<const Activity> rows = chain());
// The messages of the rows the autoplay cannot play: it refuses to start
// while there is one.
std::vector<std::string> autoplayProblems(std::span<const Activity> rows = chain());

}  // namespace activities

/*
 * Holds the table of activities in playing order and answers questions about it: a scene's row,
 * its neighbours, its strip picture and the keys its choices are stored under. Lookups go from a
 * scene number through placeOf to a place in kChain. The checks take any span of rows instead:
 * chainProblems collects every problem with what it stops, and checkChain, checkChainAtStart and
 * autoplayProblems each pass on the part their callers need.
 */
#include "app/ActivityChain.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "spa/BoyBackSpa.h"
#include "spa/BoyFaceSpa.h"
#include "spa/BoySaloon.h"
#include "spa/GirlBackSpa.h"
#include "spa/GirlFaceSpa.h"
#include "spa/GirlHandSpa.h"
#include "spa/GirlLegSpa.h"
#include "wardrobe/Boy_DressUp.h"
#include "wardrobe/Girl_DressUp.h"
#include "wardrobe/Girl_MakeUp.h"

namespace activities {

namespace {

using namespace scenes;
namespace play = autoplay;

// clang-format off
const Activity kChain[] = {
    // name            scene         making                                                               strip
    {"girl back spa", kGirlBackSpa, {&GirlBackSpa::createScene, &play::girlBackSpaPlay},                 "GIRL-BACKSPA"},
    {"girl face spa", kGirlFaceSpa, {&GirlFaceSpa::createScene, &play::girlFaceSpaPlay},                 "GIRL-FACESPA"},
    {"girl hand spa", kGirlHandSpa, {&GirlHandSpa::createScene, &spa::limbPlay<&spa::girlHandSpaParams>}, "GIRL-HANDSPA"},
    {"girl leg spa",  kGirlLegSpa,  {&GirlLegSpa::createScene, &spa::limbPlay<&spa::girlLegSpaParams>},   "GIRL-LEGSPA"},
    {"girl make-up",  kGirlMakeUp,  wardrobe::wardrobeClass<Girl_MakeUp, &play::girlMakeUpPlay>,         "GIRL-MACKUP", kBareNames},
    {"girl dress-up", kGirlDressUp, wardrobe::wardrobeClass<Girl_DressUp, &play::girlDressUpPlay>,       "GIRL-DRESSUP", kBareNames},
    {"boy back spa",  kBoyBackSpa,  {&BoyBackSpa::createScene, &play::boyBackSpaPlay},                   "BOY-BACKSPA"},
    {"boy salon",     kBoySaloon,   {&BoySaloon::createScene, &play::boySalonPlay},                      "BOY-SALON"},
    {"boy face spa",  kBoyFaceSpa,  {&BoyFaceSpa::createScene, &play::boyFaceSpaPlay},                   "BOY-FACESPA"},
    {"boy dress-up",  kBoyDressUp,  wardrobe::wardrobeClass<Boy_DressUp, &play::boyDressUpPlay>,         "BOY-DRESSUP", kBareNames},
};
// clang-format on

// The row's place in the chain, or -1.
int placeOf(int scene) {
    // A linear search in which the first match wins, so a scene number used twice would always
    // lead to the earlier row; chainProblems reports such a pair.
    for (size_t i = 0; i < std::size(kChain); ++i)
        if (kChain[i].scene == scene) return static_cast<int>(i);
    return -1;
}

// Counts from 1 for the reader: place 0 reads as row 1 "girl back spa". A null name becomes empty
// quotes, because the row reported may be the very one that lacks a name.
std::string rowName(std::span<const Activity> rows, size_t i) {
    return "row " + std::to_string(i + 1) + " \"" + (rows[i].name ? rows[i].name : "") + "\"";
}

}  // namespace

// The span looks into a constant table that lasts as long as the program, so it and the pointers
// from activityOf stay valid.
std::span<const Activity> chain() { return kChain; }

const Activity* activityOf(int scene) {
    const int i = placeOf(scene);
    return i < 0 ? nullptr : &kChain[i];
}


int previousOf(int scene) {
    const int i = placeOf(scene);
    // The one test covers both -1, for a number not in the chain, and 0, for the first row, which
    // has nothing before it.
    return i <= 0 ? kNone : kChain[i - 1].scene;
}

int nextOf(int scene) {
    const int i = placeOf(scene);
    // The unknown number must be ruled out first: -1 would otherwise pass the end test and give
    // the first row's scene as the next one.
    return i < 0 || i + 1 == static_cast<int>(std::size(kChain)) ? kNone : kChain[i + 1].scene;
}

std::string stripPicture(const Activity& a) { return std::string(a.strip ? a.strip : "") + ".png"; }

namespace {

// Only a null keyPrefix falls back to the strip name: "GIRL-HANDSPA" gives "GIRL-HANDSPA.". A
// prefix set in the row is used as it stands. Changing either one changes the store keys, so
// choices saved earlier would no longer be found.
std::string keyPrefixOf(const Activity& a) {
    return a.keyPrefix ? a.keyPrefix : std::string(a.strip ? a.strip : "") + ".";
}

}  // namespace

// The neighbours are looked up by scene number in the game's own chain, not in the table that `a`
// comes from.
scenes::SceneRow rowOf(const Activity& a) { return {a.scene, previousOf(a.scene), nextOf(a.scene), keyPrefixOf(a)}; }

std::vector<scenes::StoredChoice> storedChoices(const Activity& a) {
    // An activity that stores nothing has no choices function, and calling an empty one would
    // fail.
    if (!a.making.choices) return {};
    std::vector<scenes::StoredChoice> out = a.making.choices();
    // The names come without a prefix and get the same one that rowOf hands to the scene, so both
    // agree on the store key.
    for (scenes::StoredChoice& c : out) c.key = keyPrefixOf(a) + c.key;
    return out;
}

std::vector<scenes::StoredChoice> allStoredChoices(std::span<const Activity> rows) {
    std::vector<scenes::StoredChoice> out;
    for (const Activity& a : rows)
        for (scenes::StoredChoice& c : storedChoices(a)) out.push_back(std::move(c));
    return out;
}

// Goes on after a problem, so one run reports all that it finds. An empty hasPicture skips the
// picture check.
std::vector<Problem> chainProblems(std::span<const Activity> rows,
                                   const std::function<bool(std::string_view)>& hasPicture) {
    std::vector<Problem> problems;
    auto problemOf = [&](Problem::Stops stops, size_t i, const std::string& what) {
        problems.push_back({stops, "activity chain, " + rowName(rows, i) + ": " + what});
    };
    auto problem = [&](size_t i, const std::string& what) { problemOf(Problem::Start, i, what); };
    std::map<std::string, size_t> keyOwners;  // store key -> the first row writing it
    for (size_t i = 0; i < rows.size(); ++i) {
        const Activity& a = rows[i];
        // Returns the place of the first earlier row that matches, or i itself when there is none,
        // so j != i means a match. Looking only at earlier rows reports a clashing pair once, at
        // the later row.
        auto earlier = [&](auto same) {
            for (size_t j = 0; j < i; ++j)
                if (same(rows[j])) return j;
            return i;
        };
        if (!a.name || !*a.name) problem(i, "has no name");
        if (!a.making.make) problem(i, "has no scene factory, so scene " + std::to_string(a.scene) + " opens nothing");
        if (!a.making.play) problemOf(Problem::Autoplay, i, "has no play, so the autoplay cannot play it");
        if (size_t j = earlier([&](const Activity& b) { return b.scene == a.scene; }); j != i)
            problem(i, "scene " + std::to_string(a.scene) + " is already " + rowName(rows, j) + "'s");
        // Needs a factory to compare: two rows that both lack one would otherwise count as sharing
        // it, on top of the message each has already had.
        if (size_t j = earlier([&](const Activity& b) { return a.making.make && b.making.make == a.making.make; });
            j != i)
            problem(i, "its factory already makes " + rowName(rows, j) +
                           "'s scene, so the strip would offer one activity twice");
        // try_emplace leaves an existing entry alone, so the map keeps the first row that used a
        // key and later rows are reported against that one. The owner test limits this to keys
        // shared between different rows.
        for (const scenes::StoredChoice& c : storedChoices(a))
            if (auto [owner, first] = keyOwners.try_emplace(c.key, i); !first && owner->second != i)
                problem(i, "stores its choice under \"" + c.key + "\", as " + rowName(rows, owner->second) +
                               " does, so each would overwrite the other's");
        if (!a.strip || !*a.strip)
            problem(i, "has no strip entry");
        else if (hasPicture && !hasPicture(stripPicture(a)))
            problemOf(Problem::Nothing, i, "its strip picture \"" + stripPicture(a) + "\" is not among the assets");
    }
    // The numbers run on from the front screens without a gap, so that the
    // last scene number is the chain's highest and one past it is no scene.
    const int first = scenes::kLevel + 1;
    // Ten rows must have the numbers kLevel + 1 to kLevel + 10. The range test is enough together
    // with the duplicate test above: ten different numbers within a range of ten leave no gap. The
    // order of the rows is not checked here.
    const int last = first + static_cast<int>(rows.size()) - 1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].scene < first || rows[i].scene > last)
            problem(i, "scene " + std::to_string(rows[i].scene) + " lies outside " + std::to_string(first) + ".." +
                           std::to_string(last) + ", the numbers of " + std::to_string(rows.size()) +
                           " activities one after another");
    return problems;
}

std::vector<std::string> checkChain(std::span<const Activity> rows,
                                    const std::function<bool(std::string_view)>& hasPicture) {
    std::vector<std::string> messages;
    for (Problem& p : chainProblems(rows, hasPicture)) messages.push_back(std::move(p.message));
    return messages;
}

void checkChainAtStart(std::span<const Activity> rows) {
    const std::vector<Problem> problems = chainProblems(rows, [](std::string_view f) { return pe::assetExists(f); });
    // One Start problem is enough to stop the program; Autoplay and Nothing problems are only
    // logged.
    const bool stops = std::any_of(problems.begin(), problems.end(),
                                   [](const Problem& p) { return p.stops == Problem::Start; });
    if (stops) pe::setLogToStderr(true);  // the program stops here: told on stderr whoever turned it off
    for (const Problem& p : problems)
        if (!stops || p.stops == Problem::Start) pe::log("%s", p.message.c_str());
    if (stops) std::abort();
}

std::vector<std::string> autoplayProblems(std::span<const Activity> rows) {
    std::vector<std::string> messages;
    // Without a picture test no missing picture is looked for, as it would not hinder the
    // autoplay. Start problems are kept beside the Autoplay ones, since a scene that cannot be
    // built cannot be played either.
    for (Problem& p : chainProblems(rows, nullptr))
        if (p.stops != Problem::Nothing) messages.push_back(std::move(p.message));
    return messages;
}

}  // namespace activities

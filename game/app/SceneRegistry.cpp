/*
 * Keeps one slot per scene number and fills the slots lazily: lookups and registrations alike
 * first run loadGameScenesOnce(), which sizes the table and calls registerGameScenes(), which
 * comes back in through registerScene(). A number out of range or a slot without a factory yields
 * null, or a row holding just the number.
 */
#include "app/SceneRegistry.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/ActivityChain.h"

namespace scenes {

namespace {

struct Entry {
    SceneFactory make = nullptr;
    SceneRow row;
};

struct Table {
    std::vector<Entry> entries;
    bool loaded = false;
};

Table& table() {
    static Table t;
    return t;
}

bool inRange(int n) { return n >= kFirst && n <= lastScene(); }

void loadGameScenesOnce() {
    Table& t = table();
    if (t.loaded) return;
    t.loaded = true;  // before registering, so that registrations are not lost
    // One more than the highest number, as slots are indexed by it: a last scene of 12 needs 13.
    t.entries.assign(static_cast<std::size_t>(lastScene()) + 1, Entry{});
    registerGameScenes();
}

const Entry* entryOf(int n) {
    loadGameScenesOnce();
    return inRange(n) ? &table().entries[static_cast<std::size_t>(n)] : nullptr;
}

}  // namespace

int lastScene() {
    int last = kLevel;
    for (const activities::Activity& a : activities::chain()) last = std::max(last, a.scene);
    return last;
}

void registerScene(const SceneRow& row, SceneFactory factory) {
    // Loading first lets this registration replace the game's own; loaded later, the game's would
    // overwrite it.
    loadGameScenesOnce();
    if (inRange(row.number)) table().entries[static_cast<std::size_t>(row.number)] = {factory, row};
}

SceneFactory sceneFactory(int n) {
    const Entry* e = entryOf(n);
    return e ? e->make : nullptr;
}

SceneRow sceneRow(int n) {
    const Entry* e = entryOf(n);
    return e && e->make ? e->row : SceneRow{.number = n};
}

pe::Scene* makeScene(int n) {
    const Entry* e = entryOf(n);
    return e && e->make ? e->make(e->row) : nullptr;
}

void clearSceneFactories() { table() = Table{}; }

}  // namespace scenes

/*
 * Holds one factory slot per scene number and fills the slots on the first lookup or registration,
 * so a later registration replaces the game's own entry instead of being overwritten by it.
 */
#include "app/SceneRegistry.h"

#include <array>
#include <cstddef>

namespace scenes {

namespace {

struct Table {
    std::array<SceneFactory, kLast + 1> factories{};
    bool loaded = false;
};

Table& table() {
    static Table t;
    return t;
}

bool inRange(int n) { return n >= kFirst && n <= kLast; }

void loadGameScenesOnce() {
    Table& t = table();
    // registerGameScenes() comes back through here for each entry; this return ends that
    // recursion.
    if (t.loaded) return;
    t.loaded = true;  // before registering, so that registrations are not lost
    registerGameScenes();
}

}  // namespace

void registerSceneFactory(int n, SceneFactory factory) {
    loadGameScenesOnce();
    if (inRange(n)) table().factories[static_cast<std::size_t>(n)] = factory;
}

SceneFactory sceneFactory(int n) {
    loadGameScenesOnce();
    return inRange(n) ? table().factories[static_cast<std::size_t>(n)] : nullptr;
}

void clearSceneFactories() { table() = Table{}; }

}  // namespace scenes

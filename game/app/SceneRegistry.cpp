#include "app/SceneRegistry.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/ActivityChain.h"

namespace scenes {

namespace {

struct Table {
    std::vector<SceneFactory> factories;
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
    t.factories.assign(static_cast<std::size_t>(lastScene()) + 1, nullptr);
    registerGameScenes();
}

}  // namespace

int lastScene() {
    int last = kLevel;
    for (const activities::Activity& a : activities::chain()) last = std::max(last, a.scene);
    return last;
}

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

// Scene numbers and the factories that build their scenes. The router looks
// a number up here; registerGameScenes() (SceneTable.cpp) fills in the front
// screens and every row of the activity chain (app/ActivityChain.h).
#pragma once

namespace pe {
class Scene;
}

namespace scenes {

enum Number : int {
    kSplash = 0,
    kMain = 1,
    kLevel = 2,
    kGirlFaceSpa = 3,
    kGirlBackSpa = 4,
    kGirlHandSpa = 5,
    kGirlLegSpa = 6,
    kGirlMakeUp = 7,
    kGirlDressUp = 8,
    kBoyBackSpa = 9,
    kBoySaloon = 10,
    kBoyFaceSpa = 11,
    kBoyDressUp = 12,
    kFirst = kSplash,
};
// The activities' numbers above are the ones their chain rows carry; the
// last scene number is the chain's highest.
int lastScene();

// Returns a new autoreleased scene.
using SceneFactory = pe::Scene* (*)();

// Replaces the factory of scene number `n` (null removes it).
void registerSceneFactory(int n, SceneFactory factory);
// The factory of `n`, or null; the game's table is loaded on first lookup.
SceneFactory sceneFactory(int n);
// Empties the table; the next lookup loads the game's table again.
void clearSceneFactories();

// Defined in SceneTable.cpp: registers the front screens and the chain's scenes.
void registerGameScenes();

}  // namespace scenes

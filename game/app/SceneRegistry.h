// Scene numbers, the factories that build their scenes and the row each is
// handed. The router looks a number up here; registerGameScenes()
// (SceneTable.cpp) fills in the front screens and every row of the activity
// chain (app/ActivityChain.h).
#pragma once

#include "app/SceneRow.h"

namespace scenes {

// The activities' numbers (app/SceneRow.h) are the ones their chain rows
// carry; the last scene number is the chain's highest.
int lastScene();

// Replaces the factory of scene `row.number` and the row it is handed (a
// null factory removes it).
void registerScene(const SceneRow& row, SceneFactory factory);
// The same for a scene with no previous or next item.
inline void registerSceneFactory(int n, SceneFactory factory) { registerScene({.number = n}, factory); }
// The factory of `n`, or null; the game's table is loaded on first lookup.
SceneFactory sceneFactory(int n);
// The row scene `n` is handed (its number alone for a number with no row).
SceneRow sceneRow(int n);
// A new scene `n` made by its factory for its row, or null when it has none.
pe::Scene* makeScene(int n);
// Empties the table; the next lookup loads the game's table again.
void clearSceneFactories();

// Defined in SceneTable.cpp: registers the front screens and the chain's scenes.
void registerGameScenes();

}  // namespace scenes

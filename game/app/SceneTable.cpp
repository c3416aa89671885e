// The game's scenes by scene number: the three front screens here, every
// activity from its row of the chain (app/ActivityChain.cpp), each handed
// what it shows and where it leads.
#include <vector>

#include "app/ActivityChain.h"
#include "app/SceneRegistry.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/SplashScreen.h"

namespace scenes {

namespace {

std::vector<LevelScreen::Entry> stripEntries() {
    std::vector<LevelScreen::Entry> entries;
    for (const activities::Activity& a : activities::chain()) entries.push_back({a.scene, activities::stripPicture(a)});
    return entries;
}

}  // namespace

void registerGameScenes() {
    registerSceneFactory(kSplash, [](const SceneRow&) { return SplashScreen::scene(activities::allStoredChoices()); });
    registerSceneFactory(kMain, [](const SceneRow&) { return MainScreen::createScene(); });
    registerSceneFactory(kLevel, [](const SceneRow&) { return LevelScreen::createScene(stripEntries()); });
    for (const activities::Activity& a : activities::chain()) registerScene(activities::rowOf(a), a.making.make);
}

}  // namespace scenes

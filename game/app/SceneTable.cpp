// The game's scenes by scene number: the three front screens here, every
// activity from its row of the chain (app/ActivityChain.cpp).
#include "app/ActivityChain.h"
#include "app/SceneRegistry.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/SplashScreen.h"

namespace scenes {

void registerGameScenes() {
    registerSceneFactory(kSplash, &SplashScreen::scene);
    registerSceneFactory(kMain, &MainScreen::createScene);
    registerSceneFactory(kLevel, &LevelScreen::createScene);
    for (const activities::Activity& a : activities::chain()) registerSceneFactory(a.scene, a.making.make);
}

}  // namespace scenes

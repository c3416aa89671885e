// The game's scene classes by scene number. Each scene adds its line here
// (and its header above) when it lands.
#include "app/SceneRegistry.h"

namespace scenes {

void registerGameScenes() {
    // registerSceneFactory(kSplash, &SplashScreen::scene);
    // registerSceneFactory(kMain, &MainScreen::createScene);
    // ... one line per scene number 2..12 with the class's createScene.
}

}  // namespace scenes

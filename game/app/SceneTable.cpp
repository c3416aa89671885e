// The game's scene classes by scene number (the numbers are SceneRegistry.h's
// scenes::k...): the router makes scene n with the factory registered here.
#include "app/SceneRegistry.h"
#include "spa/BoyBackSpa.h"
#include "spa/BoyFaceSpa.h"
#include "spa/BoySaloon.h"
#include "spa/GirlBackSpa.h"
#include "spa/GirlFaceSpa.h"
#include "spa/GirlHandSpa.h"
#include "spa/GirlLegSpa.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/SplashScreen.h"
#include "wardrobe/Boy_DressUp.h"
#include "wardrobe/Girl_DressUp.h"
#include "wardrobe/Girl_MakeUp.h"

namespace scenes {

// Runs from inside the first lookup or registration, and again at the next one after
// clearSceneFactories(). Each line writes its own slot, so the order here is free. The thirteen
// lines cover numbers 0 to 12; a number without a line would keep a null factory. A new scene also
// needs kLast moved up to its number, because registerSceneFactory drops a number past kLast
// without a word: with kLast at 12, registering 13 changes nothing.
void registerGameScenes() {
    registerSceneFactory(kSplash, &SplashScreen::scene);
    registerSceneFactory(kMain, &MainScreen::createScene);
    registerSceneFactory(kLevel, &LevelScreen::createScene);
    registerSceneFactory(kGirlBackSpa, &GirlBackSpa::createScene);
    registerSceneFactory(kBoyBackSpa, &BoyBackSpa::createScene);
    registerSceneFactory(kGirlFaceSpa, &GirlFaceSpa::createScene);
    registerSceneFactory(kBoyFaceSpa, &BoyFaceSpa::createScene);
    registerSceneFactory(kBoySaloon, &BoySaloon::createScene);
    registerSceneFactory(kGirlHandSpa, &GirlHandSpa::createScene);
    registerSceneFactory(kGirlLegSpa, &GirlLegSpa::createScene);
    registerSceneFactory(kGirlMakeUp, &Girl_MakeUp::createScene);
    registerSceneFactory(kGirlDressUp, &Girl_DressUp::createScene);
    registerSceneFactory(kBoyDressUp, &Boy_DressUp::createScene);
}

}  // namespace scenes

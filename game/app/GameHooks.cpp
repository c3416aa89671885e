#include "app/GameHooks.h"

#include <cstdlib>

#include "app/AppSettings.h"
#include "app/GameApp.h"
#include "app/GameController.h"
#include "app/SceneRegistry.h"

namespace {

// Each session is a fresh start of the app: a new controller (scene numbers
// 0, switches off) and the settings of the session's asset folder.
void startLikeThePlatform() {
    GameController::resetInstance();
    reloadAppSettings();
    pimbrellaNativeInit(nullptr);
    pe::Application* app = pe::Application::getInstance();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
}

}  // namespace

pe::HeadlessHooks gameHeadlessHooks() {
    // The session names its temporary store and picks its screen from the
    // profile before the start-up runs.
    pe::setAppProfile(gameProfile());
    pe::HeadlessHooks h;
    h.start = startLikeThePlatform;
    h.route = [](int n) { GameController::getInstance()->createScene(n, 0, 0); };
    h.isScreen = [](int n) { return n >= scenes::kFirst && n <= scenes::lastScene(); };
    h.currentScreen = [] { return GameController::getInstance()->getCurrentSceneNumber(); };
    h.seed = GameController::seedRandom;
    h.background = [] { pe::Application::getInstance()->applicationDidEnterBackground(); };
    h.foreground = [] { pe::Application::getInstance()->applicationWillEnterForeground(); };
    return h;
}

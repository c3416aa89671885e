#include "app/GameApp.h"

#include <memory>
#include <utility>

#include "app/ActivityChain.h"
#include "app/GameController.h"
#include "app/SceneRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/host/GLContextAttrs.h"
#include "engine/base/Log.h"
#include "engine/host/Share.h"
#include "overlays/Goodnight.h"
#include "overlays/Note.h"
#include "overlays/TurnPicture.h"

namespace {

constexpr const char* kWindowTitle = "Pimbrella";
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
constexpr float kFrameInterval = 1.0f / 60;  // a float, as the engine is given it

// A function-local static is built on first use, so the holder does not depend on the
// initialization order of other files' globals.
std::unique_ptr<GameApp>& holder() {
    static std::unique_ptr<GameApp> app;
    return app;
}

}  // namespace

GameApp* gameApp() { return holder().get(); }

const pe::AppProfile& gameProfile() {
    static const pe::AppProfile profile{"pimbrella", "UserDefault.xml",
                                        std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets",
                                        {kDesignWidth, kDesignHeight}};
    return profile;
}

extern "C" void pimbrellaNativeInit(JNIEnv* env) {
    // Installed before the first log line, because the profile carries the name used in messages.
    pe::setAppProfile(gameProfile());
    pe::logTagged("main", "native entry: creating the application (JNI environment %s)",
                  env ? "given" : "absent");
    // The new application takes the holder first, so that the old one's
    // destructor finds the engine's running application already replaced.
    std::unique_ptr<GameApp> earlier = std::exchange(holder(), std::make_unique<GameApp>());
}

void GameApp::initGLContextAttrs() {
    pe::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    pe::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    pe::Director* director = pe::Director::getInstance();
    // A re-created activity finds its view still there: reuse it.
    if (!director->getOpenGLView()) director->setOpenGLView(pe::GLView::create(kWindowTitle));
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    // The pack's pictures at 1 and 2 pixels a point (assets/ and assets/2x/).
    pe::TextureCache::instance().setPacks({1, 2});
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       pe::ResolutionPolicy::FIXED_WIDTH);
    activities::checkChainAtStart();
    // Notes for the grown-up are the game's own on every platform.
    pe::setNoteHandler(Note::show);
    // A phone turned to landscape under a portrait scene waits under a picture of turning it back.
    director->setWindowChangeHook(turning::windowChanged);
    goodnight::startClock();
    GameController::getInstance()->createScene(scenes::kSplash, 0, 0);
    return true;
}

void GameApp::applicationDidEnterBackground() { pe::Director::getInstance()->stopAnimation(); }

void GameApp::applicationWillEnterForeground() { pe::Director::getInstance()->startAnimation(); }

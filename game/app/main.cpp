// The desktop program: the window, the headless replay driver, the autoplay
// player and the asset check.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/Application.h"
#include "engine/host/Headless.h"

namespace {

// Until the game's application lands: an empty engine scene.
class EmptyApp : public pe::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = pe::Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(pe::GLView::create("Pimbrella"));
        director->getOpenGLView()->setDesignResolutionSize(768, 1024, pe::ResolutionPolicy::FIXED_WIDTH);
        director->runWithScene(pe::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { pe::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { pe::Director::getInstance()->startAnimation(); }
};

pe::HeadlessHooks appHooks() {
    static EmptyApp* app = nullptr;
    pe::HeadlessHooks h;
    h.start = [] {
        delete app;
        app = new EmptyApp();
        app->applicationDidFinishLaunching();
    };
    h.background = [] { app->applicationDidEnterBackground(); };
    h.foreground = [] { app->applicationWillEnterForeground(); };
    return h;
}

bool has(const std::vector<std::string>& args, const char* flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (has(args, "--headless")) return pe::runReplayCommandLine(args, appHooks());
    std::fprintf(stderr, "pimbrella: the desktop window is not built yet; use --headless\n");
    return 2;
}

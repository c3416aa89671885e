// The desktop program: the window, the headless replay driver, the autoplay
// player and the asset check.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/host/DesktopLoop.h"
#include "engine/host/Headless.h"
#include "engine/host/SdlWindowView.h"

namespace {

bool has(const std::vector<std::string>& args, const char* flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

// The platform's start-up in a desktop window: entry point, context
// attributes, launch finished, then the frame loop until the window closes.
int playInWindow() {
    pe::installWindowViewFactory({768, 1024}, true);
    pimbrellaNativeInit(nullptr);
    pe::Application* app = pe::Application::getInstance();
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return 1;
    pe::DesktopCallbacks callbacks;
    callbacks.onBackground = [] { pe::Application::getInstance()->applicationDidEnterBackground(); };
    callbacks.onForeground = [] { pe::Application::getInstance()->applicationWillEnterForeground(); };
    return pe::runDesktopLoop(callbacks);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (has(args, "--headless")) return pe::runReplayCommandLine(args, gameHeadlessHooks());
    if (!args.empty()) {
        std::fprintf(stderr, "pimbrella: unknown option %s\n", args[0].c_str());
        return 2;
    }
    return playInWindow();
}

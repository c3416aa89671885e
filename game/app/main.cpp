// The desktop program: the window, the headless replay driver, the autoplay
// player, the asset check and what it tells the asset tools (the chain, cards).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ChainCommands.h"
#include "app/CheckAssets.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "autoplay/Autoplay.h"
#include "engine/backends/sdl/DesktopLoop.h"
#include "engine/backends/sdl/SdlMixerAudio.h"
#include "engine/backends/sdl/SdlOpenUrl.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/host/Headless.h"
#include "engine/host/Pictures.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/io/Assets.h"

namespace {

bool has(const std::vector<std::string>& args, const char* flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

// The platform's start-up in a desktop window: speakers, entry point,
// context attributes, launch finished, then the frame loop until the window
// closes.
int playInWindow() {
    pe::setAudioEngine(std::make_unique<pe::SdlMixerAudio>());
    // The album's share shows the photos' folder (headless opens none).
    pe::setFolderOpener(pe::openFolderWithSdl);
    pe::installWindowViewFactory(pe::fitWindowToDisplay(gameProfile().screen), true);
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
    pe::setAppProfile(gameProfile());
    pe::installSdlPlatform();
    if (!args.empty() && args[0] == "--check-assets") return runCheckAssetsCommandLine(args);
    if (!args.empty() && args[0] == "--list-activities") return runListActivitiesCommandLine();
    if (!args.empty() && args[0] == "--card") return runCardCommandLine(args);
    if (has(args, "--autoplay")) return runAutoplayCommandLine(args);
    if (has(args, "--headless")) return pe::runReplayCommandLine(args, gameHeadlessHooks());
    if (!args.empty()) {
        std::fprintf(stderr, "pimbrella: unknown option %s\n", args[0].c_str());
        return 2;
    }
    return playInWindow();
}

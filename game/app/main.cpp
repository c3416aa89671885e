// The desktop program: the window, the headless replay driver, the autoplay
// player and the asset check.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetCatalog.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "autoplay/Autoplay.h"
#include "engine/backends/sdl/DesktopLoop.h"
#include "engine/backends/sdl/SdlMixerAudio.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/host/Headless.h"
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

// Lists the assets the game can ask for that are missing or unreadable in
// `dir` (default: the pack); exit status 1 if any is.
int checkAssets(const std::vector<std::string>& args) {
    if (args.size() > 2) {
        std::fprintf(stderr, "pimbrella: --check-assets takes at most one folder, not also %s\n", args[2].c_str());
        return 2;
    }
    std::filesystem::path dir = args.size() > 1 ? std::filesystem::path(args[1]) : pe::assetRoot();
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(dir, ec);
    if (!std::filesystem::is_directory(status)) {
        const char* what = std::filesystem::exists(status) ? "is not a folder" : "does not exist";
        std::fprintf(stderr, "pimbrella: asset folder %s %s\n", dir.string().c_str(), what);
        return 1;
    }
    std::vector<std::string> bad = missingOrUnreadableAssets(dir);
    for (const std::string& line : bad) std::printf("%s\n", line.c_str());
    std::fprintf(stderr, "%zu of %zu assets missing or unreadable in %s\n", bad.size(), allAssetNames().size(),
                 dir.string().c_str());
    return bad.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    pe::setAppProfile(gameProfile());
    pe::installSdlPlatform();
    if (!args.empty() && args[0] == "--check-assets") return checkAssets(args);
    if (has(args, "--autoplay")) return runAutoplayCommandLine(args);
    if (has(args, "--headless")) return pe::runReplayCommandLine(args, gameHeadlessHooks());
    if (!args.empty()) {
        std::fprintf(stderr, "pimbrella: unknown option %s\n", args[0].c_str());
        return 2;
    }
    return playInWindow();
}

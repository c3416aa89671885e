// The browser program: the game in the page's canvas. With ?autoplay the
// autoplay player plays the whole game in it instead, started by the page
// through pimbrella_autoplay.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/GameController.h"
#include "app/GameHooks.h"
#include "autoplay/Autoplay.h"
#include "overlays/CharacterFace.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backends/sdl/SdlMixerAudio.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/web/WebLoop.h"
#include "engine/backends/web/WebPage.h"
#include "engine/core/Director.h"
#include "engine/host/Application.h"
#include "engine/host/Language.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Pictures.h"
#include "engine/host/SceneDump.h"
#include "engine/host/Share.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/host/Trace.h"
#include "engine/host/TraceEvents.h"
#include "engine/io/Store.h"

namespace {

// ?trace: the replay driver's events, one JSON line each on the console.
void traceToConsole() {
    pe::trace::setSink([](const pe::trace::Object& o) { pe::web::consoleLine(o.dump()); });
    pe::trace::emitLogLines();
}

void useBrowserServices(bool trace) {
    pe::setUserStoreFile(pe::web::storeFile());
    if (trace) pe::userStore().onWrite = pe::trace::emitStoreWrite;
    pe::userStore().onSaved = pe::web::syncStore;
    pe::setOpenUrlHandler([trace](std::string_view url) {
        bool opened = pe::web::openInNewTab(url);
        if (trace) pe::trace::emitUrl(url, opened);
        return opened;
    });
    // Photos go into the album, kept in IndexedDB beside the store; a grown-up
    // shares or saves them from the grown-ups' corner.
    pe::setPicturesFolder(pe::web::picturesFolder());
    pe::setFileOfferHandler(pe::web::keepInAlbum);
    pe::setPictureRemovedHandler(pe::web::syncStore);
    pe::setShareHandler(pe::web::share);
    auto speakers = std::make_unique<pe::SdlMixerAudio>();
    if (trace) {
        auto recording = std::make_unique<pe::RecordingAudio>(std::move(speakers));
        recording->setListener([](const pe::AudioCall& call) { pe::trace::emitAudioCall(call); });
        pe::setAudioEngine(std::move(recording));
    } else {
        pe::setAudioEngine(std::move(speakers));
    }
}

// The platform's start-up in the page: entry point, context attributes,
// launch finished, then a frame per animation frame.
void playInPage(const pe::web::PageOptions& page) {
    if (page.trace) traceToConsole();
    useBrowserServices(page.trace);
    pe::installWindowViewFactory(pe::web::canvasCssSize(), true);
    // The browser's own setting joins the app's: faces stay, wiggles and hops go.
    setHostPrefersReducedMotion(pe::web::prefersReducedMotion());
    pimbrellaNativeInit(nullptr);
    pe::Application* app = pe::Application::getInstance();
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return;
    if (page.seed) GameController::seedRandom(*page.seed);
    pe::web::LoopCallbacks callbacks;
    callbacks.onBackground = [] { pe::Application::getInstance()->applicationDidEnterBackground(); };
    callbacks.onForeground = [] { pe::Application::getInstance()->applicationWillEnterForeground(); };
    pe::web::startLoop(std::move(callbacks));
}

}  // namespace

// ?autoplay: the whole game by touches, drawn in the canvas as often as the
// browser shows a frame; the table on the console. It plays on the native
// autoplay's screen (the profile's), not the canvas's: a scene's layout
// follows the screen's shape, and the player's strokes its layout, so a
// window of another shape (a browser's window may not be as narrow as asked)
// would play the same seed differently.
extern "C" int pimbrella_autoplay() {
    pe::web::PageOptions page = pe::web::pageOptions();
    pe::HeadlessOptions options;
    options.render = true;
    options.drawEveryFrame = false;  // the frames are drawn at the browser's pace, below
    options.seed = page.seed;
    options.echoLogToStderr = false;
    // As many frames as fit in one of the browser's, then the last of them drawn.
    auto lastDrawn = std::chrono::steady_clock::now();
    options.afterFrame = [&lastDrawn] {
        auto now = std::chrono::steady_clock::now();
        if (now - lastDrawn < std::chrono::milliseconds(16)) return;
        pe::Director::getInstance()->drawScene();
        pe::web::yieldToBrowser();
        lastDrawn = std::chrono::steady_clock::now();
    };
    pe::HeadlessSession session(options, gameHeadlessHooks());
    if (page.trace) session.setEventCallback([](const pe::trace::Object& o) { pe::web::consoleLine(o.dump()); });
    autoplay::AutoplayReport report = autoplay::playGame(session, {});
    autoplay::printReport(std::cout, report);
    std::cout.flush();
    return report.allFinished() ? 0 : 1;
}

// The running scene as the replay driver's dump shows it, with the game's
// time, as JSON text (for the page's tests; valid until the next call).
extern "C" const char* pimbrella_dump() {
    static std::string text;
    pe::trace::Object o = pe::describeRunningScene(gameHeadlessHooks().currentScreen());
    o["t"] = pe::Director::getInstance()->getTotalTime();
    // Where the scene lies in the canvas, for touches at the right pixels.
    if (const pe::GLView* view = pe::Director::getInstance()->getOpenGLView()) {
        pe::Size shown = view->getShownSize(), frame = view->getFrameSize();
        o["view"] = {{"frame", {frame.width, frame.height}},
                     {"shown", {shown.width, shown.height}},
                     {"scale", view->getScaleX()},
                     {"origin", {view->getShownOrigin().x, view->getShownOrigin().y}}};
    }
    text = o.dump();
    return text.c_str();
}

// A note from the page's own script (the clipboard answers it late): shown
// by the game, as every note is.
extern "C" void pimbrella_show_note(const char* text) { pe::showNote(text ? text : ""); }

int main() {
    // SDL draws into the page's canvas, never offscreen.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    pe::web::logToConsole();
    pe::setAppProfile(gameProfile());
    pe::installSdlPlatform();
    pe::setLanguageSource(pe::web::browserLanguage);
    pe::web::PageOptions page = pe::web::pageOptions();
    if (!page.autoplay) playInPage(page);
    return 0;
}

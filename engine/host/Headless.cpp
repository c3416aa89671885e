/*
 * Drives the app from a script. The constructor points process-wide services (trace sink, store,
 * URL handler, language, audio, view factory) at this session and the destructor unhooks them, so
 * two sessions alive at once would take them from each other. Input and frames go through a single
 * FrameStep, which settles each event before the call returns. What the app does meanwhile arrives
 * at record() through the trace sink, and is kept in events_, handed to the callback, or both.
 */
#include "engine/host/Headless.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/AppProfile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/host/FrameStep.h"
#include "engine/host/Language.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Pictures.h"
#include "engine/host/SceneDump.h"
#include "engine/host/TraceEvents.h"
#include "engine/io/Assets.h"
#include "engine/io/Store.h"

namespace pe {

// The view factory sets one of the first two when a view is asked for, not when the session is
// built; shot() reads them to tell whether it can draw.
struct HeadlessSession::Impl {
    GLView* drawingView = nullptr;  // only with --render
    std::string drawingOff;         // with --render: why there is no drawing view
    std::unique_ptr<FrameStep> step;  // every host's frame step, fed by the script
};

namespace {

OffscreenViewMaker& offscreenViewMaker() {
    static OffscreenViewMaker maker;
    return maker;
}

// The folders a temporary store may go in: $TMPDIR when it names one, then
// /tmp (temp_directory_path throws on a TMPDIR that is not a folder).
std::vector<std::filesystem::path> temporaryFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) folders.emplace_back(tmp);
    folders.emplace_back("/tmp");
    return folders;
}

// A store file in a new folder of its own, or an empty path (the store then
// lives in memory) with a log line saying why.
std::filesystem::path freshTemporaryStore() {
    const AppProfile& app = appProfile();
    std::string tried;
    for (const std::filesystem::path& folder : temporaryFolders()) {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string. An
        // app named "demo" gets a folder such as /tmp/demo-store-a1B2c3, with the store file
        // inside it.
        std::string pattern = (folder / (app.name + "-store-XXXXXX")).string();
        if (char* dir = mkdtemp(pattern.data())) return std::filesystem::path(dir) / app.storeFileName;
        tried += (tried.empty() ? "" : ", ") + folder.string() + ": " + std::strerror(errno);
    }
    log("headless: no folder for a temporary store (%s); the store lives in memory", tried.c_str());
    return {};
}
}  // namespace

void setOffscreenViewMaker(OffscreenViewMaker maker) { offscreenViewMaker() = std::move(maker); }

HeadlessSession::HeadlessSession(HeadlessOptions options, HeadlessHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)), impl_(std::make_unique<Impl>()) {
    FrameStep::Callbacks callbacks;
    // Set even when the hook is empty: FrameStep calls the running Application only if its own
    // callback is empty, so a session never reaches the Application's background and foreground
    // methods by itself.
    callbacks.onBackground = [this] {
        if (hooks_.background) hooks_.background();
    };
    callbacks.onForeground = [this] {
        if (hooks_.foreground) hooks_.foreground();
    };
    callbacks.afterFrame = options_.afterFrame;
    impl_->step = std::make_unique<FrameStep>(std::move(callbacks));
    // Reset before the sink is set, so that nothing the old director emits while going away lands
    // in this session's events.
    Director::reset();
    trace::setSink([this](const trace::Object& o) { record(o); });
    setLogToStderr(options_.echoLogToStderr);
    logSink_ = trace::emitLogLines();

    if (options_.assets) setAssetRoot(*options_.assets);
    clearMissingAssetsReported();
    if (options_.store) {
        storePath_ = *options_.store;
    } else {
        storePath_ = freshTemporaryStore();
        ownsStore_ = true;
    }
    setUserStoreFile(storePath_);
    userStore().onWrite = trace::emitStoreWrite;
    setOpenUrlHandler([](std::string_view url) {
        // Recorded, not opened; refused by the rule the platforms apply.
        bool opened = isWebUrl(url);
        trace::emitUrl(url, opened);
        return opened;
    });
    // A test run never writes into the user's own pictures folder.
    setPicturesFolder(options_.photos.value_or(std::filesystem::path()));
    setLanguageSource([language = options_.language] { return language; });
    auto recording = std::make_unique<RecordingAudio>();
    // The listener is attached first, because the move below gives the engine away.
    recording->setListener(trace::emitAudioCall);
    setAudioEngine(std::move(recording));

    Size screen = options_.screen.value_or(appProfile().screen);
    if (options_.render) {
        Impl* impl = impl_.get();
        GLView::setFactory([impl, screen](const std::string& title) -> GLView* {
            // Stays as the reason when no maker is installed; a maker that returns null can
            // replace it with its own.
            std::string whyNot = "no backend makes one";
            if (offscreenViewMaker()) impl->drawingView = offscreenViewMaker()(title, screen, whyNot);
            if (impl->drawingView) return impl->drawingView;
            impl->drawingOff = "no GL view for a " + std::to_string(static_cast<long>(screen.width)) + "x" +
                               std::to_string(static_cast<long>(screen.height)) + " screen (" + whyNot + ")";
            log("headless: drawing is off: %s", impl->drawingOff.c_str());
            // The app still gets a view and runs on without drawing; only shot() fails.
            return GLView::createHeadless(title, screen);
        });
    } else {
        GLView::setFactory([screen](const std::string& title) { return GLView::createHeadless(title, screen); });
    }
}

// The order matters. The director goes first, while the sink, store and audio engine still work
// for whatever its teardown does. The flush comes before onWrite is cleared and before a temporary
// store's folder is deleted.
HeadlessSession::~HeadlessSession() {
    Director::reset();
    GLView::setFactory({});
    setOpenUrlHandler({});
    setPicturesFolder(std::nullopt);
    flushUserStore();  // what the last commands stored, after the last frame
    setLanguageSource({});
    userStore().onWrite = {};
    removeLogSink(logSink_);
    trace::setSink({});
    setAudioEngine(nullptr);
    // Only a store made by this session is deleted, with the folder made for it. An empty path
    // means it lived in memory. The error code keeps a failed removal from throwing out of the
    // destructor.
    if (ownsStore_ && !storePath_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(storePath_.parent_path(), ec);
    }
}

void HeadlessSession::record(const trace::Object& o) {
    // With keepEvents off, events are still kept until a callback is set, so those of start-up are
    // not lost.
    if (options_.keepEvents || !onEvent_) events_.push_back(o);
    if (onEvent_) onEvent_(o);
}

double HeadlessSession::time() const { return Director::getInstance()->getTotalTime(); }

void HeadlessSession::start() {
    Director::getInstance()->setDrawsEveryFrame(options_.drawEveryFrame);
    if (hooks_.start) hooks_.start();
    // Seeding follows the start hook, so it overrides a seed chosen there. The first scene is
    // applied only by the settle below.
    if (options_.seed && hooks_.seed) hooks_.seed(*options_.seed);
    FrameStep::settle();
}

void HeadlessSession::frame() { impl_->step->frame(kFrame); }

// FrameStep holds the time at kLongestFrame, so frameOf(0.5f) advances the game by 0.1 s.
void HeadlessSession::frameOf(float seconds) { impl_->step->frame(seconds); }

void HeadlessSession::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// Rounds up to whole frames: wait(0.02) runs two. It counts the frames it asks for, not the
// director's clock, so it also ends in the background, where frames do nothing.
void HeadlessSession::wait(double seconds) {
    double passed = 0;
    // A frame's time is a float; sums within a millionth count as reached.
    while (passed < seconds - 1e-6) {
        frame();
        passed += kFrame;
    }
}

void HeadlessSession::touch(int phase, int finger, Vec2 p) {
    impl_->step->touch(static_cast<TouchPhase>(phase), finger, p);
}

void HeadlessSession::down(Vec2 p, int finger) { touch(static_cast<int>(TouchPhase::Began), finger, p); }
void HeadlessSession::move(Vec2 p, int finger) { touch(static_cast<int>(TouchPhase::Moved), finger, p); }
void HeadlessSession::up(Vec2 p, int finger) { touch(static_cast<int>(TouchPhase::Ended), finger, p); }
void HeadlessSession::cancel(Vec2 p, int finger) { touch(static_cast<int>(TouchPhase::Cancelled), finger, p); }

void HeadlessSession::drag(Vec2 a, Vec2 b, int steps) {
    down(a);
    for (int i = 1; i <= steps; ++i) {
        // From x = 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100. With no steps, down
        // is followed directly by up.
        move(a + (b - a) * (static_cast<float>(i) / steps));
        frames(1);
    }
    up(b);
}

// Only the release is sent, with no press before it.
void HeadlessSession::keyBack() { impl_->step->key(KeyCode::BACK, false); }
void HeadlessSession::keyMenu() { impl_->step->key(KeyCode::MENU, false); }
void HeadlessSession::background() { impl_->step->background(); }
void HeadlessSession::foreground() { impl_->step->foreground(); }

void HeadlessSession::route(int n) {
    // A number that names no screen would be taken as a change of scene
    // while the old one stays.
    if (hooks_.isScreen && !hooks_.isScreen(n)) {
        log("route %d: no screen has that number; the running screen stays", n);
        return;
    }
    // Capturing n by reference is fine because deliver() runs the work before it returns.
    impl_->step->deliver([&] {
        if (hooks_.route) hooks_.route(n);
    });
}

void HeadlessSession::resize(Size pixels) {
    impl_->step->deliver([pixels] {
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->resizeFrame(pixels);
    });
}

// Reaches the file at the next frame's flush, or at the latest in the destructor.
void HeadlessSession::setStored(const std::string& key, const std::string& text) { userStore().setString(key, text); }

std::string HeadlessSession::stored(const std::string& key, const std::string& fallback) const {
    return userStore().getString(key, fallback);
}

// The emitted event comes back through record(), so the last entry of events_ is preferred over
// the bare fields. The fields are returned when no dump event stands there, as with keepEvents
// off.
trace::Object HeadlessSession::dump() {
    trace::Object fields = snapshot();
    trace::emit("dump", fields);
    return events_.empty() || events_.back().value("ev", "") != "dump" ? fields : events_.back();
}

trace::Object HeadlessSession::snapshot() const {
    return describeRunningScene(hooks_.currentScreen ? hooks_.currentScreen() : -1);
}

bool HeadlessSession::shot(const std::filesystem::path& png) {
    if (!impl_->drawingView && !impl_->drawingOff.empty()) {
        log("shot %s: drawing is off: %s", png.string().c_str(), impl_->drawingOff.c_str());
        return false;
    }
    if (!impl_->drawingView) {
        log("shot %s: needs the GL renderer (--render)", png.string().c_str());
        return false;
    }
    // Draws now, since with drawEveryFrame off the frames before this left no picture to save.
    Director::getInstance()->drawScene();
    return impl_->drawingView->saveFrame(png);
}

std::vector<trace::Object> HeadlessSession::eventsOf(std::string_view ev) const {
    std::vector<trace::Object> out;
    for (const auto& e : events_)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

}  // namespace pe

#include "engine/host/FrameStep.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/host/Application.h"
#include "engine/io/Store.h"
#include "engine/render/RenderTexture.h"

namespace pe {

FrameStep::FrameStep(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

void FrameStep::settle() {
    Director::getInstance()->applyPendingScene();
    // Drained after the scene change, so objects the change itself let go of are freed in the same
    // pass.
    AutoreleasePool::instance().drain();
}

void FrameStep::touch(TouchPhase phase, int finger, Vec2 designPoint) {
    // A finger that lands in the room beside a turned window's scene touches
    // nothing (what waits off the scene's edges is not drawn there) but what
    // reaches into the room and is drawn there.
    Director* d = Director::getInstance();
    Size shown = d->getShownSize();
    bool inScene = designPoint.x >= 0 && designPoint.y >= 0 && designPoint.x <= shown.width && designPoint.y <= shown.height;
    if (phase == TouchPhase::Began && !inScene && d->getOpenGLView() && d->getOpenGLView()->hasRoomAroundScene() &&
        !d->overhangsAt(designPoint))
        return;
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, finger, designPoint);
    settle();
}

void FrameStep::key(KeyCode key, bool pressed) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(key, pressed);
    settle();
}

void FrameStep::cancelTouches() {
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    settle();
}

void FrameStep::background() {
    if (background_) return;
    background_ = true;
    if (Renderer* r = Director::getInstance()->getRenderer()) RenderTexture::preserveAll(*r);
    if (callbacks_.onBackground) callbacks_.onBackground();
    else if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
    settle();
    flushUserStore();  // the app may be killed now
}

void FrameStep::foreground() {
    if (!background_) return;
    background_ = false;
    if (callbacks_.onForeground) callbacks_.onForeground();
    else if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
    settle();
}

void FrameStep::deliver(const std::function<void()>& work) {
    if (work) work();
    settle();
}

void FrameStep::frame(double elapsed) {
    if (background_ || hasEnded()) return;
    Director::getInstance()->mainLoop(static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrame)));
    // The values the frame (and the input before it) stored reach the file together.
    flushUserStore();
    if (callbacks_.afterFrame) callbacks_.afterFrame();
}

bool FrameStep::step(InputSource& input, double elapsed) {
    input.pump(*this);
    frame(elapsed);
    // Asked after the frame, so an end during this turn is reported at once; in the background it
    // stays true and the host keeps pumping.
    return !hasEnded();
}

bool FrameStep::hasEnded() const { return quit_ || Director::getInstance()->hasEnded(); }

}  // namespace pe

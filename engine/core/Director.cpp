#include "engine/core/Director.h"

#include <cmath>

#include "engine/base/AppProfile.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Renderer.h"

namespace pe {

// --- GLView ---------------------------------------------------------------------

namespace {
GLView::Factory& viewFactory() {
    static GLView::Factory f;
    return f;
}
}  // namespace

void GLView::setFactory(Factory f) { viewFactory() = std::move(f); }

GLView* GLView::create(std::string title) {
    if (viewFactory()) return viewFactory()(title);
    return createHeadless(std::move(title), appProfile().screen);
}

GLView::GLView(std::string title, Size frame)
    : title_(std::move(title)), frame_(frame), requestedDesign_(appProfile().screen), design_(appProfile().screen) {}

GLView* GLView::createHeadless(std::string title, Size framePixels) {
    return autoreleased(new GLView(std::move(title), framePixels));
}

void GLView::setFrameSize(Size pixels) {
    frame_ = pixels;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    requestedDesign_ = {width, height};
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (frame_.width <= 0 || frame_.height <= 0 || requestedDesign_.width <= 0) return;
    if (policy_ == ResolutionPolicy::FIXED_WIDTH) {
        scaleX_ = scaleY_ = frame_.width / requestedDesign_.width;
        // Rounded to a whole point so that H/2 and H - 60 land on the same
        // pixels on every run; a tiny tolerance keeps exact fits exact.
        design_ = {requestedDesign_.width, std::ceil(frame_.height / scaleY_ - 1e-3f)};
    } else {
        design_ = requestedDesign_;
        scaleX_ = frame_.width / design_.width;
        scaleY_ = frame_.height / design_.height;
    }
}

Vec2 GLView::screenToDesign(Vec2 pixels) const {
    return {pixels.x / scaleX_, design_.height - pixels.y / scaleY_};
}

// --- Director -------------------------------------------------------------------

namespace {
Director* gDirector = nullptr;
}

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

Director* Director::peekInstance() { return gDirector; }

Director::Director()
    : actionManager_(std::make_unique<ActionManager>()),
      scheduler_(std::make_unique<Scheduler>(actionManager_.get())),
      dispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<NullRenderer>()) {}

Director::~Director() { purge(); }

void Director::purge() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    AutoreleasePool::instance().drain();
    actionManager_->removeAllActions();
    dispatcher_->removeAllEventListeners();
    AutoreleasePool::instance().drain();
}

void Director::reset() {
    if (gDirector) {
        Director* old = gDirector;
        old->purge();
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeAll();
        AutoreleasePool::instance().drain();
        // Node destructors reach the director: keep the old one reachable
        // until everything it owned is gone.
        delete old;
        gDirector = nullptr;
    }
}

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : appProfile().screen; }

void Director::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = r ? std::move(r) : std::make_unique<NullRenderer>();
}

void Director::runWithScene(Scene* scene) {
    if (running_ || !scene) {
        replaceScene(scene);
        return;
    }
    replaceScene(scene);
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::applyPendingScene() {
    if (!next_) return;
    Scene* incoming = next_;
    next_ = nullptr;
    auto* runningTransition = dynamic_cast<TransitionScene*>(running_);
    bool newIsTransition = dynamic_cast<TransitionScene*>(incoming) != nullptr;
    // A transition that finishes hands over its own scene, which has entered
    // already; any other scene replacing it mid-way still has to enter.
    bool handOver = runningTransition && runningTransition->getInScene() == incoming;
    Scene* outgoing = running_;
    if (outgoing && !newIsTransition) {
        // A transition leaves and cleans up the outgoing scene itself.
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
        // Cut short, it leaves its own incoming scene too.
        if (runningTransition && !handOver) {
            runningTransition->getInScene()->onExit();
            runningTransition->getInScene()->cleanup();
        }
    }
    running_ = incoming;
    if (!handOver) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
    // Pictures only the old scene showed are unused now; the surplus goes
    // before the new scene's first frame uploads its own.
    TextureCache::instance().trimUnused();
}

void Director::mainLoop(float dt) {
    if (!animating_ || ended_) return;
    applyPendingScene();
    // The frame's work happens at the time the frame reaches: an action that
    // ends in this frame, and whatever it sets off, is at the new time.
    totalTime_ += dt;
    ++totalFrames_;
    scheduler_->update(dt);
    applyPendingScene();
    if (drawsEveryFrame_) drawScene();
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    if (!renderer_->drawsPixels()) return;
    renderer_->beginFrame({0, 0, 0, 255});
    if (running_) {
        running_->visit(*renderer_, Affine::identity(), 1.0f);
        renderer_->flushDeferred();
    }
    if (afterDraw_) afterDraw_();
    renderer_->endFrame();
    if (view_) view_->swapBuffers();
}

}  // namespace pe

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/base/AppProfile.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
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
    : title_(std::move(title)),
      frame_(frame),
      requestedDesign_(appProfile().screen),
      design_(appProfile().screen),
      shown_(appProfile().screen) {}

GLView* GLView::createHeadless(std::string title, Size framePixels) {
    return autoreleased(new GLView(std::move(title), framePixels));
}

void GLView::setFrameSize(Size pixels) {
    const bool changed = pixels != frame_;
    frame_ = pixels;
    updateDesignResolution();
    if (changed) tellTheDirector();
}

void GLView::setPixelsPerWindowPoint(float ratio) {
    if (!(ratio > 0) || ratio == pixelsPerWindowPoint_) return;
    pixelsPerWindowPoint_ = ratio;
    tellTheDirector();
}

void GLView::tellTheDirector() {
    Director* d = Director::peekInstance();
    if (d && d->getOpenGLView() == this) d->windowChanged();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    requestedDesign_ = {width, height};
    policy_ = policy;
    updateDesignResolution();
}

void GLView::setShownSize(Size points) {
    sceneShown_ = points.width > 0 && points.height > 0;
    shown_ = sceneShown_ ? points : design_;
    fitShownScene();
}

void GLView::updateDesignResolution() {
    if (frame_.width <= 0 || frame_.height <= 0 || requestedDesign_.width <= 0) return;
    if (policy_ == ResolutionPolicy::FIXED_WIDTH) {
        // Rounded to a whole point so that H/2 and H - 60 land on the same
        // pixels on every run; a tiny tolerance keeps exact fits exact.
        float height = std::ceil(frame_.height / (frame_.width / requestedDesign_.width) - 1e-3f);
        design_ = {requestedDesign_.width, std::max(height, requestedDesign_.height)};
    } else {
        design_ = requestedDesign_;
    }
    if (!sceneShown_) shown_ = design_;
    fitShownScene();
    TextureCache::instance().choosePackFor(frame_, requestedDesign_);
}

void GLView::fitShownScene() {
    if (frame_.width <= 0 || frame_.height <= 0 || shown_.width <= 0 || shown_.height <= 0) return;
    origin_ = {0, 0};
    if (policy_ == ResolutionPolicy::EXACT_FIT) {
        scaleX_ = frame_.width / shown_.width;
        scaleY_ = frame_.height / shown_.height;
        return;
    }
    float widthScale = frame_.width / shown_.width;
    // The scene's height as the fixed width lays it out (its top point may
    // reach past the frame by the rounding up of a point).
    bool fitsTheWidth = shown_.height <= std::ceil(frame_.height / widthScale - 1e-3f);
    float scale = fitsTheWidth ? widthScale : frame_.height / shown_.height;
    scaleX_ = scaleY_ = scale;
    // Whole pixels, so that pictures stay as sharp as without room around them.
    origin_ = {std::max(0.0f, std::round((frame_.width - shown_.width * scale) / 2)),
               std::max(0.0f, std::round((frame_.height - shown_.height * scale) / 2))};
}

Rect GLView::getVisibleRect() const {
    Vec2 bottomLeft = screenToDesign({0, frame_.height});
    return {bottomLeft, {frame_.width / scaleX_, frame_.height / scaleY_}};
}

bool GLView::hasRoomAroundScene() const { return origin_.x > 0 || origin_.y > 0; }

Vec2 GLView::screenToDesign(Vec2 pixels) const {
    return {(pixels.x - origin_.x) / scaleX_, shown_.height - (pixels.y - origin_.y) / scaleY_};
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
        TextureCache::instance().setPacks({1});
        TextureCache::instance().setPackScale(1);
        SpriteFrameCache::instance().removeAll();
        AutoreleasePool::instance().drain();
        // Node destructors reach the director: keep the old one reachable
        // until everything it owned is gone.
        delete old;
        gDirector = nullptr;
    }
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
    if (view_ && running_) view_->setShownSize(running_->getContentSize());
}

namespace {
void tellWindowChanged(Node* node) {
    node->onWindowChanged();
    // A node may add or drop children as it lays itself out again: walk a snapshot.
    std::vector<RefPtr<Node>> kids(node->getChildren().begin(), node->getChildren().end());
    for (auto& c : kids) tellWindowChanged(c.get());
}
}  // namespace

void Director::windowChanged() {
    if (running_) tellWindowChanged(running_);
    if (windowChanged_) windowChanged_();
}

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : appProfile().screen; }

Size Director::getShownSize() const { return running_ ? running_->getContentSize() : getWinSize(); }

Rect Director::getWindowRect() const {
    Rect shown{{0, 0}, getShownSize()};
    return view_ && view_->hasRoomAroundScene() ? view_->getVisibleRect() : shown;
}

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
    if (view_) view_->setShownSize(running_->getContentSize());
    if (!handOver) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    windowChanged();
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
    if (drawsEveryFrame_) drawSceneIfChanged();
    AutoreleasePool::instance().drain();
}

std::optional<uint64_t> Director::frameState() const {
    DrawState s;
    s.add(renderer_.get());
    s.add(renderer_->drawEpoch());
    if (view_) {
        s.add(view_.get());
        for (float v : {view_->getFrameSize().width, view_->getFrameSize().height, view_->getShownSize().width,
                        view_->getShownSize().height, view_->getScaleX(), view_->getScaleY(),
                        view_->getShownOrigin().x, view_->getShownOrigin().y})
            s.add(v);
    }
    const FillSavings& f = fillSavings();
    for (bool on : {f.opaqueWithoutBlending, f.canvasOverDrawnPart, f.trimmedPictures, f.hiddenUnderOpaqueCanvas,
                    f.hiddenUnderOpaquePicture, f.emptyDrawsDropped, f.faintPicturesDropped, f.stillPictures,
                    f.nearestAtOneToOne, f.fadeByColour})
        s.add(uint64_t{on});
    s.add(running_);
    if (running_ && !addSubtreeFrameState(running_, s)) return std::nullopt;
    return s.value();
}

void Director::redrawNextFrame() {
    lastFrameState_.reset();
    if (renderer_) renderer_->redrawWhole();
}

bool Director::drawSceneIfChanged() {
    if (!renderer_->drawsPixels()) return false;
    std::optional<uint64_t> state = frameState();
    lastFrameKept_ = state && lastFrameState_ == state;
    if (lastFrameKept_) return false;
    drawScene();
    if (!renderer_->takeUnsettled()) lastFrameState_ = state;
    return true;
}

void Director::drawScene() {
    if (!renderer_->drawsPixels()) return;
    lastFrameState_.reset();
    renderer_->takeUnsettled();
    ++drawnFrames_;
    renderer_->resetMagnification();
    renderer_->beginFrame({0, 0, 0, 255});
    if (running_) {
        // Room around the scene (a turned window): the backdrop fills it, and
        // the scene draws only inside its own rectangle, where it was laid out
        // (nodes waiting off its edges stay unseen).
        bool room = view_ && view_->hasRoomAroundScene();
        if (room) {
            drawBackdropAround();
            renderer_->pushClipRect({{0, 0}, running_->getContentSize()});
        }
        running_->visit(*renderer_, Affine::identity(), 1.0f);
        renderer_->flushDeferred(kOverTheRoomGlobalZ);
        if (room) {
            renderer_->popClipRect();
            drawOverhangs();
        }
        renderer_->flushDeferred();
    }
    if (afterDraw_) afterDraw_();
    renderer_->endFrame();
    if (view_) view_->swapBuffers();
}

bool Director::overhangsAt(Vec2 point) const {
    if (!running_) return false;
    Rect scene{{0, 0}, running_->getContentSize()};
    for (Node* node : running_->findOverhanging()) {
        Rect box = node->getParent()->nodeToWorldTransform().applyToRect(node->getBoundingBox());
        if (box.intersectsRect(scene) && box.containsPoint(point)) return true;
    }
    return false;
}

// What of an overhanging node passes the scene's sides is drawn in the room
// there (each side clipped on its own, so nothing inside is drawn twice).
void Director::drawOverhangs() {
    Rect scene{{0, 0}, running_->getContentSize()};
    Rect visible = view_->getVisibleRect();
    const Rect sides[] = {{visible.getMinX(), visible.getMinY(), scene.getMinX() - visible.getMinX(), visible.size.height},
                          {scene.getMaxX(), visible.getMinY(), visible.getMaxX() - scene.getMaxX(), visible.size.height}};
    for (Node* node : running_->findOverhanging()) {
        Affine parentToWorld = node->getParent()->nodeToWorldTransform();
        Rect box = parentToWorld.applyToRect(node->getBoundingBox());
        if (!box.intersectsRect(scene)) continue;
        for (const Rect& side : sides) {
            if (side.size.width <= 0 || !box.intersectsRect(side)) continue;
            renderer_->pushClipRect(side);
            node->visit(*renderer_, parentToWorld, 1.0f);
            renderer_->flushDeferred();
            renderer_->popClipRect();
        }
    }
}

// Above and below the scene its backdrop goes on (the pictures are taller
// than any scene); beside it, as a soft band of the backdrop's edge colours
// that dims away from the scene, so nothing of the room is drawn twice.
void Director::drawBackdropAround() {
    auto* backdrop = dynamic_cast<Sprite*>(running_->findBackdrop());
    if (!backdrop || !backdrop->getParent()) return;
    backdrop->visit(*renderer_, backdrop->getParent()->nodeToWorldTransform(), 1.0f);
    constexpr Color4B kAtTheScene{255, 255, 255, 255};
    constexpr Color4B kFarOut{196, 196, 206, 255};
    Rect box = backdrop->nodeToWorldTransform().applyToRect({{0, 0}, backdrop->getContentSize()});
    Rect visible = view_->getVisibleRect();
    if (visible.getMinX() < box.getMinX())
        backdrop->drawEdgeStretched(*renderer_, false,
                                    {visible.getMinX(), box.getMinY(), box.getMinX() - visible.getMinX(), box.size.height},
                                    kAtTheScene, kFarOut);
    if (visible.getMaxX() > box.getMaxX())
        backdrop->drawEdgeStretched(*renderer_, true,
                                    {box.getMaxX(), box.getMinY(), visible.getMaxX() - box.getMaxX(), box.size.height},
                                    kAtTheScene, kFarOut);
    renderer_->flushDeferred();
}

}  // namespace pe

// The director: window size under the design-resolution policy, the running
// scene and scene changes, and the frame loop (actions and scheduled work,
// then drawing).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/base/Types.h"

namespace pe {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The design width fills the screen's width; the height follows the
    // screen's shape (H = ceil(screen height / scale)), never less than the
    // design's own height: on a screen wider than the design the whole
    // design height fits and the width is centred.
    FIXED_WIDTH,
    // The design size is stretched over the whole screen.
    EXACT_FIT,
};

// The view the game draws into: a window, an offscreen surface, or nothing.
class GLView : public Ref {
public:
    // Through the factory the host installed (a window, an offscreen
    // surface); a plain view of the app profile's screen without one.
    static GLView* create(std::string title);
    using Factory = std::function<GLView*(const std::string& title)>;
    static void setFactory(Factory f);
    // A view that draws nowhere, of the given screen size.
    static GLView* createHeadless(std::string title, Size framePixels);
    ~GLView() override = default;

    const std::string& getTitle() const { return title_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size pixels);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The size a scene made now is laid out in.
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The size the scene on the screen was laid out in. A scene keeps its
    // size when the window turns or is resized: it is fitted whole into the
    // frame, centred, with room beside it (or above and below) where the
    // shapes differ. Until a scene is shown, the design size.
    void setShownSize(Size points);
    Size getShownSize() const { return shown_; }
    // Pixels per point, and where the shown scene's top left corner lies in
    // the frame (pixels from the frame's top left).
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Vec2 getShownOrigin() const { return origin_; }
    // The whole frame in the shown scene's points (origin bottom left): the
    // scene's own rectangle and any room around it.
    Rect getVisibleRect() const;
    bool hasRoomAroundScene() const;
    // Screen pixels (origin top left) to the shown scene's points (origin bottom left).
    Vec2 screenToDesign(Vec2 pixels) const;
    // Frame pixels per window point (a browser's CSS pixel, a phone's
    // density-independent pixel): 1 where the host does not say.
    void setPixelsPerWindowPoint(float ratio);
    float getPixelsPerWindowPoint() const { return pixelsPerWindowPoint_; }
    // Window points one point of the shown scene covers: how large a target
    // of the scene is under a finger.
    float getShownPointInWindowPoints() const { return scaleX_ / pixelsPerWindowPoint_; }

    // Platform hooks (a window backend overrides them).
    virtual bool isOpenGLReady() const { return true; }
    // The host's window takes a new size in pixels (the replay driver's
    // `resize`); a view without a window of its own just takes the frame.
    virtual void resizeFrame(Size pixels) { setFrameSize(pixels); }
    virtual void swapBuffers() {}
    virtual void end() {}
    // Draws the running scene and writes it to a PNG file; false for a view
    // that draws nowhere.
    virtual bool saveFrame(const std::filesystem::path& png) { return false; }

protected:
    // The design size starts as the app profile's screen, until the app sets its own.
    GLView(std::string title, Size frame);
    void updateDesignResolution();
    void fitShownScene();
    void tellTheDirector();

    std::string title_;
    Size frame_;
    Size requestedDesign_;
    Size design_;
    Size shown_;
    bool sceneShown_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    float scaleX_ = 1, scaleY_ = 1;
    float pixelsPerWindowPoint_ = 1;
    Vec2 origin_;
};

class Director {
public:
    static Director* getInstance();
    // The director if one exists (never creates one): for destructors that
    // may run after reset().
    static Director* peekInstance();
    // Drops the running scene, every action, scheduled callback, listener and
    // cached texture: a fresh director (tests start from here).
    static void reset();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // Design-space size of the window: the size a scene made now is laid out in.
    Size getWinSize() const;
    // The size the running scene was laid out in (the window's size then);
    // what overlays over the running scene lay themselves out in.
    Size getShownSize() const;
    // The whole window in the running scene's points: the shown size, or more
    // where the window has room beside the scene (a turned window).
    Rect getWindowRect() const;
    // Subtrees of this global z or above draw over the room beside the
    // scene too (a dimmer, a flash), after everything else.
    static constexpr float kOverTheRoomGlobalZ = 1e6f;
    // Whether a node drawn into the room beside the scene (Node::setOverhangs)
    // covers this point of the running scene's (a finger there reaches it).
    bool overhangsAt(Vec2 point) const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- scenes -----------------------------------------------------------
    void runWithScene(Scene* scene);
    // The change happens at a safe point: the start of the next frame, or
    // applyPendingScene() (never inside the handler that asked for it).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    void applyPendingScene();

    // --- frame loop ---------------------------------------------------------
    // One frame of `dt` seconds: pending scene change, actions and scheduled
    // work, then drawing; objects released on the way are freed at the end.
    void mainLoop(float dt);
    // Draws and presents the frame, whatever it looks like.
    void drawScene();
    // The frame loop's drawing: nothing is drawn or presented when nothing
    // that decides the frame's pixels changed since the last frame drawn
    // (the window keeps showing it). True when it drew.
    bool drawSceneIfChanged();
    // The next frame is drawn whatever it looks like (the window's picture
    // was lost: uncovered, or its buffers dropped).
    void redrawNextFrame();
    // Frames drawn and presented, and whether the last frame of the loop kept
    // the one before.
    unsigned long getDrawnFrames() const { return drawnFrames_; }
    bool lastFrameKept() const { return lastFrameKept_; }
    // Background: the loop stops and no time passes until startAnimation.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setFrameHook(std::function<void()> hook) { afterDraw_ = std::move(hook); }
    // The window changed under the running scene (its frame, or a new scene
    // entered it): the running scene's nodes hear it (Node::onWindowChanged),
    // then the app's hook.
    void setWindowChangeHook(std::function<void()> hook) { windowChanged_ = std::move(hook); }
    void windowChanged();
    // Off: mainLoop draws nothing and only drawScene() does (a headless run
    // that takes a picture now and then). Canvas drawing is not affected.
    void setDrawsEveryFrame(bool on) { drawsEveryFrame_ = on; }

    double getTotalTime() const { return totalTime_; }
    unsigned long getTotalFrames() const { return totalFrames_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }
    void setRenderer(std::unique_ptr<Renderer> r);
    Renderer* getRenderer() const { return renderer_.get(); }

    // Stops the frame loop for good (the desktop loop exits).
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    ~Director();

private:
    Director();
    void purge();
    void drawBackdropAround();
    // What decides the frame's pixels, folded into one number; none when
    // some node changes every frame.
    std::optional<uint64_t> frameState() const;
    void drawOverhangs();

    RefPtr<GLView> view_;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::function<void()> afterDraw_;
    std::function<void()> windowChanged_;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    unsigned long totalFrames_ = 0;
    unsigned long drawnFrames_ = 0;
    std::optional<uint64_t> lastFrameState_;  // of the last frame drawn, when known
    bool lastFrameKept_ = false;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool drawsEveryFrame_ = true;
};

}  // namespace pe

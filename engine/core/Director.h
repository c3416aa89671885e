// The director: window size under the design-resolution policy, the running
// scene and scene changes, and the frame loop (actions and scheduled work,
// then drawing).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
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
    // screen's shape (H = ceil(screen height / scale)).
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
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Screen pixels (origin top left) to design points (origin bottom left).
    Vec2 screenToDesign(Vec2 pixels) const;

    // Platform hooks (a window backend overrides them).
    virtual bool isOpenGLReady() const { return true; }
    virtual void swapBuffers() {}
    virtual void end() {}
    // Draws the running scene and writes it to a PNG file; false for a view
    // that draws nowhere.
    virtual bool saveFrame(const std::filesystem::path& png) { return false; }

protected:
    // The design size starts as the app profile's screen, until the app sets its own.
    GLView(std::string title, Size frame);
    void updateDesignResolution();

    std::string title_;
    Size frame_;
    Size requestedDesign_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    float scaleX_ = 1, scaleY_ = 1;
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
    // Design-space size of the window.
    Size getWinSize() const;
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
    void drawScene();
    // Background: the loop stops and no time passes until startAnimation.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setFrameHook(std::function<void()> hook) { afterDraw_ = std::move(hook); }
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

    RefPtr<GLView> view_;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::function<void()> afterDraw_;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    unsigned long totalFrames_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool drawsEveryFrame_ = true;
};

}  // namespace pe

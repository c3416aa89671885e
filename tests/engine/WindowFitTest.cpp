// The window view under the fixed-width policy when the window turns or is
// resized: the size new scenes are laid out in, and the running scene fitted
// whole and centred into the new frame, with touches mapped back to it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/AppProfile.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/host/FrameStep.h"

namespace pe::test {
namespace {

struct Screen {
    Size pixels;
    Size newScene;  // the design size a scene made on this screen is laid out in
};

// Phones and tablets, both ways up.
const std::vector<Screen> kScreens = {
    {{768, 1024}, {768, 1024}},  {{1024, 768}, {768, 1024}},  {{1080, 1920}, {768, 1366}},
    {{1920, 1080}, {768, 1024}}, {{1080, 2340}, {768, 1664}}, {{2340, 1080}, {768, 1024}},
    {{1536, 2048}, {768, 1024}}, {{2048, 1536}, {768, 1024}},
};

std::string name(Size s) { return std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)); }

class WindowFitTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }

    GLView* startOn(Size pixels) {
        Director* d = Director::getInstance();
        d->setOpenGLView(GLView::createHeadless("fit", pixels));
        d->getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::FIXED_WIDTH);
        d->runWithScene(Scene::create());
        return d->getOpenGLView();
    }
};

TEST_F(WindowFitTest, ANewSceneKeepsTheWidthAndNeverGetsLessThanTheDesignHeight) {
    for (const Screen& s : kScreens) {
        Director::reset();
        GLView* view = startOn(s.pixels);
        EXPECT_EQ(view->getDesignResolutionSize(), s.newScene) << name(s.pixels);
        EXPECT_EQ(Director::getInstance()->getShownSize(), s.newScene) << name(s.pixels);
    }
    // Where the screen has the scene's own shape nothing moves: one scale, no room around.
    Director::reset();
    GLView* view = startOn({1080, 1920});
    EXPECT_FLOAT_EQ(view->getScaleX(), 1080.0f / 768);
    EXPECT_EQ(view->getShownOrigin(), (Vec2{0, 0}));
    EXPECT_FALSE(view->hasRoomAroundScene());
}

// Every start against every turn: the scene made at the start is shown whole
// inside the new frame, centred, as large as fits, and a touch on a pixel
// reaches the point drawn there.
TEST_F(WindowFitTest, ATurnedOrResizedWindowShowsTheWholeRunningSceneCentred) {
    for (const Screen& start : kScreens)
        for (const Screen& turned : kScreens) {
            Director::reset();
            GLView* view = startOn(start.pixels);
            Size built = Director::getInstance()->getShownSize();
            view->resizeFrame(turned.pixels);
            std::string where = name(start.pixels) + " turned to " + name(turned.pixels);

            EXPECT_EQ(Director::getInstance()->getShownSize(), built) << where;
            EXPECT_EQ(view->getDesignResolutionSize(), turned.newScene) << where;
            float s = view->getScaleX();
            Vec2 o = view->getShownOrigin();
            float right = o.x + built.width * s, bottom = o.y + built.height * s;
            // Inside the frame (the top may pass it by less than the point
            // the height was rounded up by).
            EXPECT_GE(o.x, 0) << where;
            EXPECT_LE(right, turned.pixels.width + 0.5f) << where;
            EXPECT_LE(bottom, turned.pixels.height + s) << where;
            // As large as fits: it meets the frame on two opposite sides.
            EXPECT_TRUE(std::fabs(right - o.x - turned.pixels.width) < 1 ||
                        std::fabs(bottom - o.y - turned.pixels.height) < s)
                << where;
            // Centred, to the pixel.
            EXPECT_LE(std::fabs(o.x - (turned.pixels.width - right)), 1.0f) << where;
            if (o.y > 0) {
                EXPECT_LE(std::fabs(o.y - (turned.pixels.height - bottom)), 1.0f) << where;
            }
            // A touch on the pixel where the scene's point (100, 200) is drawn reaches (100, 200).
            Vec2 pixel{o.x + 100 * s, o.y + (built.height - 200) * s};
            Vec2 back = view->screenToDesign(pixel);
            EXPECT_NEAR(back.x, 100, 1e-2) << where;
            EXPECT_NEAR(back.y, 200, 1e-2) << where;
            // The next scene is made for the new window and fills it.
            Director::getInstance()->replaceScene(Scene::create());
            Director::getInstance()->applyPendingScene();
            EXPECT_EQ(Director::getInstance()->getShownSize(), turned.newScene) << where;
            EXPECT_EQ(view->getVisibleRect().getMinX() < 0, turned.pixels.width * 4 > turned.pixels.height * 3)
                << where << ": room beside the scene only where the window is wider than the design";
        }
}

TEST_F(WindowFitTest, AFingerLandingBesideTheSceneTouchesNothingButAFingerMayLeaveIt) {
    GLView* view = startOn({768, 1024});
    view->resizeFrame({1024, 768});
    ASSERT_TRUE(view->hasRoomAroundScene());
    std::vector<Vec2> began, moved;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { moved.push_back(t->getLocation()); };
    Scene* scene = Director::getInstance()->getRunningScene();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    FrameStep step{FrameStep::Callbacks{}};

    step.touch(TouchPhase::Began, 0, {-100, 500});  // in the room on the left
    step.touch(TouchPhase::Ended, 0, {-100, 500});
    step.touch(TouchPhase::Began, 1, {900, 500});  // where something waits off the right edge
    step.touch(TouchPhase::Ended, 1, {900, 500});
    EXPECT_TRUE(began.empty());

    step.touch(TouchPhase::Began, 2, {700, 500});
    step.touch(TouchPhase::Moved, 2, {820, 500});
    step.touch(TouchPhase::Ended, 2, {820, 500});
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], (Vec2{700, 500}));
    EXPECT_EQ(moved, (std::vector<Vec2>{{820, 500}}));
}

}  // namespace
}  // namespace pe::test

// Still children drawn from one picture of them: what the frame shows must be
// what drawing each child shows, before and after any of them changes.
#include "RenderFixture.h"

#include <functional>

#include "engine/core/Sprite.h"
#include "engine/core/StillPicture.h"

namespace pe::test {
namespace {

// Draws one scene twice, from the kept picture of its still children and then child by child, and
// compares the two frames pixel by pixel. The fixture starts each test with an opaque sky under a
// two-coloured leaf. Tests change a child, a window size or a renderer, let frames pass until the
// picture settles, then check how many children it holds and that both ways of drawing agree. The
// count describes the last frame drawn, so it is read straight after settling or stepping, before
// a comparison draws without the picture.
class StillPictureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base set-up returns only from that function, so without this check the
        // sprites would be made all the same.
        if (IsSkipped()) return;
        image("sky.png", kW, kH, {40, 90, 200, 255});  // opaque over the window
        // Two-sided, so that a flip or a turn shows.
        writePng(assets / "leaf.png", 16, 16, [](int x, int) {
            // Columns 0 to 5 are translucent and 6 to 15 opaque, so blending with what lies below
            // is tested too.
            return x < 6 ? Color4B{30, 200, 60, 160} : Color4B{220, 120, 30, 255};
        });
        image("sun.png", 8, 8, {250, 220, 20, 255});
        background = still(Sprite::create("sky.png"), {kW / 2, kH / 2});
        leaf = still(Sprite::create("leaf.png"), {20, 40});
        // The sky goes in first because the picture is built from the bottom child upwards and
        // needs an opaque one over the whole window.
        scene->addChild(background);
        scene->addChild(leaf);
    }
    void TearDown() override {
        // The savings are global, so their defaults are put back for the next test.
        fillSavings() = {};
        RenderTest::TearDown();
    }
    static Sprite* still(Sprite* s, Vec2 at) {
        s->setPosition(at);
        s->setStill(true);
        return s;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Enough frames for what changed to be kept: the first frame of a picture
    // uploads it, and learns only then that the sky is opaque.
    static void settle() { frames(int(StillPicture::kSettleFrames) + 1); }
    // Children the last frame drew from the picture.
    size_t held() const { return scene->stillPicture() ? scene->stillPicture()->drawnFromPicture() : 0; }

    // The frame as shown, against the same frame drawn child by child.
    ::testing::AssertionResult showsWhatEachChildDraws() {
        // The frame with the picture must come first, while the switch is still on; nothing moves
        // between the two. The switch is back on before any return, so a mismatch cannot leave it
        // off.
        PixelImage shown = frame();
        fillSavings().stillPictures = false;
        PixelImage drawn = frame();
        fillSavings().stillPictures = true;
        if (shown.width != drawn.width || shown.height != drawn.height) return ::testing::AssertionFailure() << "sizes";
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                ::testing::AssertionResult same = near(pixelOf(shown, x, y), pixelOf(drawn, x, y), 1, false);
                if (!same) return same << " at " << x << ", " << y << " (from the top)";
            }
        return ::testing::AssertionSuccess();
    }

    Sprite* background = nullptr;
    Sprite* leaf = nullptr;
};

TEST_F(StillPictureTest, ThePictureFollowsEveryKindOfChange) {
    // Each change is made to a 16 x 16 leaf centred at (40, 40). At 40.5 its edges run from 32.5
    // to 48.5, through the middle of pixels.
    struct Change {
        const char* what;
        std::function<void(Sprite*)> apply;
    } changes[] = {
        {"moved", [](Sprite* s) { s->setPosition(44, 20); }},
        {"moved to edges through the middle of pixels", [](Sprite* s) { s->setPosition(40.5f, 40.5f); }},
        {"faded", [](Sprite* s) { s->setOpacity(90); }},
        {"tinted", [](Sprite* s) { s->setColor({255, 0, 0}); }},
        {"scaled", [](Sprite* s) { s->setScale(1.5f); }},
        {"turned", [](Sprite* s) { s->setRotation(30); }},
        {"flipped", [](Sprite* s) { s->setFlippedX(true); }},
        {"another picture", [](Sprite* s) { s->setTexture("sun.png"); }},
        {"hidden", [](Sprite* s) { s->setVisible(false); }},
        {"a child added", [](Sprite* s) { s->addChild(Sprite::create("sun.png")); }},
        {"blended otherwise", [](Sprite* s) { s->setBlendFunc(BlendFunc::ADDITIVE); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new leaf for each case keeps changes from adding up, and removing it at the end brings
        // the count back to three for the next.
        Sprite* target = still(Sprite::create("leaf.png"), {40, 40});
        scene->addChild(target);
        settle();
        ASSERT_EQ(held(), 3u) << "the sky and both leaves kept in the picture";
        c.apply(target);
        EXPECT_TRUE(showsWhatEachChildDraws()) << "on the frame of the change";
        settle();
        // Hidden counts as held too, and an added child does not raise the count, as it belongs to
        // the leaf.
        EXPECT_EQ(held(), 3u) << "kept again once it stayed so";
        EXPECT_TRUE(showsWhatEachChildDraws()) << "from the new picture";
        target->removeFromParent();
    }
}

TEST_F(StillPictureTest, AChildChangingEveryFrameIsDrawnWithThoseAfterIt) {
    Sprite* mover = Sprite::create("sun.png");  // not still
    scene->addChild(mover);
    Sprite* top = still(Sprite::create("leaf.png"), {30, 30});
    scene->addChild(top);
    settle();
    for (int i = 0; i < 8; ++i) {
        // The mover goes from x 10 to 45 and crosses the first leaf on the way, so a wrong drawing
        // order would show.
        mover->setPosition(10.0f + 5 * i, 50);
        frames(1);
        // The top leaf is still, but it lies above the mover and so cannot join a picture drawn
        // beneath it.
        EXPECT_EQ(held(), 2u) << "the sky and the first leaf only";
        EXPECT_TRUE(showsWhatEachChildDraws()) << "frame " << i;
    }
}

TEST_F(StillPictureTest, HiddenChildrenDoNotEndTheStillOnesButShowWhenShown) {
    Sprite* waiting = Sprite::create("sun.png");  // not still, hidden as tools wait
    waiting->setPosition(50, 50);
    waiting->setScale(0);
    scene->addChild(waiting);
    Sprite* top = still(Sprite::create("leaf.png"), {30, 30});
    scene->addChild(top);
    settle();
    // Sky, leaf, the sprite at scale zero and the top leaf: an unseen child is counted and passed
    // over.
    EXPECT_EQ(held(), 4u);
    waiting->setScale(1);
    EXPECT_TRUE(showsWhatEachChildDraws());
    settle();
    EXPECT_EQ(held(), 2u) << "a shown child that is not still ends the picture";
    EXPECT_TRUE(showsWhatEachChildDraws());
}

TEST_F(StillPictureTest, NoPictureWithoutAnOpaqueChildOverTheWindow) {
    struct Case {
        const char* what;
        std::function<void()> apply;
    } cases[] = {
        {"half transparent", [this] { background->setOpacity(128); }},
        {"smaller than the window", [this] { background->setScale(0.5f); }},
        {"turned", [this] { background->setRotation(10); }},
        {"not still", [this] { background->setStill(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        settle();
        EXPECT_EQ(held(), 0u);
        EXPECT_TRUE(showsWhatEachChildDraws());
        // Everything a case may have changed is put back, whichever case ran, so the next one
        // fails for its own reason alone.
        background->setOpacity(255);
        background->setScale(1);
        background->setRotation(0);
        background->setStill(true);
    }
}

TEST_F(StillPictureTest, ANewRendererOrWindowSizeMakesThePictureAgain) {
    settle();
    ASSERT_EQ(held(), 2u);
    view->renderer()->onDeviceReset();  // the GPU's copy is gone
    leaf->setPosition(30, 30);           // and the picture would be stale anyway
    settle();
    EXPECT_EQ(held(), 2u);
    EXPECT_TRUE(showsWhatEachChildDraws()) << "after a device reset";

    SDL_SetWindowSize(view->window(), kW, kH - 16);
    view->handleResize();
    // The device reset checks have already run by now, so skipping here gives up only the resize
    // part.
    if (view->getFrameSize() != Size{kW, kH - 16}) GTEST_SKIP() << "this video driver does not resize hidden windows";
    settle();
    EXPECT_EQ(frame().height, kH - 16);
    EXPECT_EQ(held(), 2u);
    EXPECT_TRUE(showsWhatEachChildDraws()) << "in the shorter window";
}

}  // namespace
}  // namespace pe::test

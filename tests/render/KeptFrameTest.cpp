// A frame whose draw state equals the last one's is neither drawn nor
// presented, yet it is a frame of game time; any change that shows draws
// the next frame. And a fade to black darkens the colours drawn, looking as
// the blended layer over them did.
#include "RenderFixture.h"

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"

namespace pe::test {
namespace {

class KeptFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        image("sky.png", kW, kH, {40, 90, 200, 255});
        image("leaf.png", 12, 12, {30, 200, 60, 160});
        sky = Sprite::create("sky.png");
        sky->setPosition(kW / 2, kH / 2);
        leaf = Sprite::create("leaf.png");
        leaf->setPosition(20, 40);
        scene->addChild(sky);
        scene->addChild(leaf);
        frames(2);
    }
    void TearDown() override {
        fillSavings() = {};
        RenderTest::TearDown();
    }
    // Frames drawn (and presented) over `n` frames of the loop.
    static unsigned long frames(int n) {
        Director* d = Director::getInstance();
        unsigned long before = d->getDrawnFrames();
        for (int i = 0; i < n; ++i) d->mainLoop(1.0f / 60);
        return d->getDrawnFrames() - before;
    }
    Sprite* sky = nullptr;
    Sprite* leaf = nullptr;
};

TEST_F(KeptFrameTest, AFrameLikeTheLastIsKeptAndAnyChangeIsDrawn) {
    Director* d = Director::getInstance();
    unsigned long gameFrames = d->getTotalFrames();
    EXPECT_EQ(frames(10), 0u) << "nothing changed";
    EXPECT_TRUE(d->lastFrameKept());
    EXPECT_EQ(d->getTotalFrames() - gameFrames, 10u) << "a kept frame is still a frame of game time";

    RenderTexture* canvas = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"moved", [&] { leaf->setPosition(30, 30); }},
        {"faded", [&] { leaf->setOpacity(90); }},
        {"tinted", [&] { leaf->setColor({255, 0, 0}); }},
        {"hidden", [&] { leaf->setVisible(false); }},
        {"a node added", [&] {
             canvas = RenderTexture::create(kW, kH);
             canvas->setPosition(kW / 2, kH / 2);
             scene->addChild(canvas);
         }},
        {"drawn into a canvas", [&] { canvas->drawNode(leaf); }},
        {"the window resized", [&] { view->resizeFrame({kW, kH * 2}); }},
        {"the picture lost", [&] { d->redrawNextFrame(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_EQ(frames(1), 1u);
        EXPECT_EQ(frames(5), 0u);
    }
}

TEST_F(KeptFrameTest, AnActionDrawsEveryFrameItMovesAndTheFrameIsKeptWhenItEnds) {
    leaf->runAction(MoveTo::create(0.1f, {40, 20}));
    EXPECT_EQ(frames(6), 6u);
    frames(1);  // the last step lands
    EXPECT_EQ(frames(5), 0u);
    EXPECT_EQ(leaf->getPosition(), Vec2(40, 20));
}

TEST_F(KeptFrameTest, AFadeDarkensTheColoursAsTheBlendedLayerDid) {
    Scene* next = Scene::create();
    Sprite* nextSky = Sprite::create("sky.png");
    nextSky->setPosition(kW / 2, kH / 2);
    next->addChild(nextSky);
    Sprite* nextLeaf = Sprite::create("leaf.png");
    nextLeaf->setPosition(30, 30);
    next->addChild(nextLeaf);
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    for (int step : {10, 15, 10, 20}) {  // a third of the way to black, nearly black, back out of it
        frames(step);
        fillSavings().fadeByColour = false;
        PixelImage layered = frame();
        fillSavings().fadeByColour = true;
        PixelImage darkened = frame();
        ASSERT_EQ(layered.rgba.size(), darkened.rgba.size());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ::testing::AssertionResult same = near(at(darkened, x, y), at(layered, x, y), 1, false);
                ASSERT_TRUE(same) << " at " << x << ", " << y << " after " << step << " more frames";
            }
    }
}

}  // namespace
}  // namespace pe::test

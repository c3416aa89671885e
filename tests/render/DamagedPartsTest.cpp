// Where the frame keeps its pixels between presents (the offscreen view), a
// frame is drawn only over the parts where its draws differ from the last
// frame's. Each change below is drawn that way and then whole, and the two
// pictures must be the same to the bit.
#include "RenderFixture.h"

#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"

namespace pe::test {
namespace {

class DamagedPartsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        image("sky.png", kW, kH, {40, 90, 200, 255});
        image("leaf.png", 12, 12, {30, 200, 60, 160});
        image("stone.png", 10, 10, {120, 110, 100, 255});
        sky = add("sky.png", {kW / 2, kH / 2});
        stone = add("stone.png", {24, 44});
        leaf = add("leaf.png", {20, 40});
        canvas = RenderTexture::create(16, 16);
        canvas->setPosition(48, 16);
        scene->addChild(canvas);
        frame();
    }
    Sprite* add(const char* picture, Vec2 at) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    float drawnShare() const { return view->renderer()->lastDrawnShare(); }

    Sprite* sky = nullptr;
    Sprite* stone = nullptr;
    Sprite* leaf = nullptr;
    RenderTexture* canvas = nullptr;
    std::vector<Sprite*> few;
};

TEST_F(DamagedPartsTest, EachChangeDrawnOverItsPartsLooksAsTheWholeFrameDrawn) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool inParts;  // drawn over a part of the frame, not all of it
    } changes[] = {
        {"moved by a pixel", [&] { leaf->setPosition(21, 40); }, true},
        {"moved far away", [&] { leaf->setPosition(8, 8); }, true},
        {"moved back over the stone", [&] { leaf->setPosition(22, 42); }, true},
        {"faded", [&] { leaf->setOpacity(90); }, true},
        {"tinted", [&] { stone->setColor({255, 0, 0}); }, true},
        {"put under the stone", [&] { leaf->setLocalZOrder(-1); }, true},
        {"hidden", [&] { stone->setVisible(false); }, true},
        {"a picture added", [&] { add("stone.png", {40, 50}); }, true},
        {"removed", [&] { leaf->removeFromParent(); }, true},
        {"drawn into a canvas", [&] { canvas->clear(1, 1, 0, 1); }, true},
        {"turned", [&] { stone->setRotation(30); }, true},
        {"forty small pictures added", [&] {
             for (int i = 0; i < 40; ++i) few.push_back(add("stone.png", {4.0f + i * 1.4f, 6}));
         }, true},
        {"the forty moved (too many parts to merge one by one)", [&] {
             for (Sprite* s : few) s->setPosition(s->getPosition() + Vec2(0.5f, 1));
         }, true},
        {"the whole frame moved", [&] { sky->setPosition(kW / 2 + 1, kH / 2); }, false},
        {"the picture lost", [&] { Director::getInstance()->redrawNextFrame(); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        stone->setVisible(true);
        c.apply();
        PixelImage inParts = frame();
        float share = drawnShare();
        Director::getInstance()->redrawNextFrame();
        PixelImage whole = frame();
        ASSERT_EQ(inParts.rgba.size(), whole.rgba.size());
        EXPECT_TRUE(inParts.rgba == whole.rgba);
        if (c.inParts) EXPECT_LT(share, 0.5f);
        else EXPECT_EQ(share, 1.0f);
    }
}

TEST_F(DamagedPartsTest, AFrameLikeTheLastDrawsNothing) {
    PixelImage before = frame();
    PixelImage again = frame();
    EXPECT_EQ(drawnShare(), 0.0f);
    EXPECT_TRUE(before.rgba == again.rgba);
}

// A canvas the frame shows and then draws into before the frame ends is
// shown as it was when the frame drew it.
TEST_F(DamagedPartsTest, ACanvasDrawnIntoAfterTheFrameShowedItShowsWhatItHeldThen) {
    canvas->clear(1, 0, 0, 1);
    frame();
    Director::getInstance()->setFrameHook([&] { canvas->clear(0, 1, 0, 1); });
    canvas->setPosition(47, 16);
    PixelImage shown = frame();
    Director::getInstance()->setFrameHook({});
    EXPECT_TRUE(near(at(shown, 48, 16), {255, 0, 0, 255}));
    shown = frame();
    EXPECT_TRUE(near(at(shown, 48, 16), {0, 255, 0, 255})) << "the next frame shows the new pixels";
}

}  // namespace
}  // namespace pe::test

// The erase canvas on the GL path: erasing stamps, bakes, and keeping its
// pixels when the renderer is made again.
#include "RenderFixture.h"

#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"

namespace pe::test {
namespace {

constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr BlendFunc kErase{blend::ZERO, blend::ONE_MINUS_SRC_ALPHA};

class CanvasTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // 16 x 16 brush: an opaque 8 x 8 middle in a transparent ring.
        writePng(assets / "brush.png", 16, 16, [](int x, int y) {
            bool inner = x >= 4 && x < 12 && y >= 4 && y < 12;
            return inner ? Color4B{255, 255, 255, 255} : Color4B{255, 255, 255, 0};
        });
        canvas = RenderTexture::create(kW, kH);
        canvas->setPosition(kW / 2.0f, kH / 2.0f);
    }

    void stamp(Vec2 at, uint8_t opacity) {
        Sprite* s = Sprite::create("brush.png");
        s->setColor({255, 0, 0});
        s->setOpacity(opacity);
        s->setBlendFunc(kErase);
        s->setPosition(at);
        canvas->drawNode(s);
    }
    // Canvas pixel at design point (x, y); the canvas covers the window one pixel a point.
    Color4B canvasAt(const PixelImage& img, int x, int y) { return at(img, x, y); }

    RenderTexture* canvas = nullptr;
};

TEST_F(CanvasTest, EraseStampsTakeAlphaWhereTheBrushIsOpaqueAndLeaveTheRest) {
    scene->addChild(LayerColor::create(kGreen), -1);
    scene->addChild(canvas, 9);
    canvas->clear(0, 0, 1, 1);
    canvas->begin();
    stamp({20, 32}, 255);
    stamp({44, 32}, 20);
    stamp({44, 32}, 20);
    canvas->end();

    PixelImage pixels = canvas->readPixels();
    ASSERT_EQ(pixels.width, kW);
    // Under a full-opacity stamp nothing is left; two stamps at 20/255 leave
    // 255 * (1 - 20/255)^2; the brush's transparent ring and the gap keep all.
    EXPECT_TRUE(near(canvasAt(pixels, 20, 32), {0, 0, 0, 0}));
    EXPECT_TRUE(near(canvasAt(pixels, 44, 32), {0, 0, 217, 217}));
    EXPECT_TRUE(near(canvasAt(pixels, 32, 32), kBlue));
    EXPECT_TRUE(near(canvasAt(pixels, 20, 38), kBlue));
    EXPECT_TRUE(near(canvasAt(pixels, 10, 32), kBlue));

    // On screen the layer under the canvas shows through the erased places.
    PixelImage shown = frame();
    saveForLooking("erase.png");
    EXPECT_TRUE(near(at(shown, 20, 32), kGreen, 2, false));
    EXPECT_TRUE(near(at(shown, 44, 32), {0, 38, 217, 255}, 3, false));
    EXPECT_TRUE(near(at(shown, 32, 32), kBlue, 2, false));
}

TEST_F(CanvasTest, ABakeDrawsTheListedNodesInTheirOrder) {
    image("red.png", 16, 16, {255, 0, 0, 255});
    image("green.png", 16, 16, {0, 255, 0, 255});
    struct Case {
        bool redFirst;
        Color4B overlap;
    } cases[] = {{true, {0, 255, 0, 255}}, {false, {255, 0, 0, 255}}};
    for (const Case& c : cases) {
        Sprite* red = Sprite::create("red.png");
        Sprite* green = Sprite::create("green.png");
        red->setPosition(26, 32);
        green->setPosition(38, 32);
        scene->addChild(red);
        scene->addChild(green);
        canvas->beginWithClear(0, 0, 0, 0);
        canvas->drawNode(c.redFirst ? red : green);
        canvas->drawNode(c.redFirst ? green : red);
        canvas->end();
        PixelImage pixels = canvas->readPixels();
        EXPECT_TRUE(near(canvasAt(pixels, 32, 32), c.overlap)) << "red first: " << c.redFirst;
        EXPECT_TRUE(near(canvasAt(pixels, 20, 32), {255, 0, 0, 255}));
        EXPECT_TRUE(near(canvasAt(pixels, 44, 32), {0, 255, 0, 255}));
        EXPECT_TRUE(near(canvasAt(pixels, 32, 50), {0, 0, 0, 0}));
        red->removeFromParent();
        green->removeFromParent();
    }
}

// The bake's promise: the canvas over the changed scene looks like the old
// scene, with transforms, opacity, tint and children as they stood.
TEST_F(CanvasTest, ABakedCanvasLooksLikeTheSceneItWasBakedFrom) {
    writePng(assets / "ramp.png", 24, 12, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), 200, static_cast<uint8_t>(255 - x * 4)};
    });
    LayerColor* background = LayerColor::create({40, 80, 120, 255});
    Node* group = Node::create();
    group->setPosition(5, 3);
    Sprite* body = Sprite::create("ramp.png");
    body->setPosition(26, 30);
    body->setRotation(30);
    body->setScale(1.5f);
    body->setOpacity(160);
    body->setColor({255, 200, 150});
    Sprite* child = Sprite::create("ramp.png");
    child->setPosition(20, 0);
    body->addChild(child);
    group->addChild(body);
    scene->addChild(background);
    scene->addChild(group);
    PixelImage live = frame();

    canvas->begin();
    canvas->drawNode(background);
    canvas->drawNode(body);
    canvas->end();
    background->setColor({255, 255, 0});  // the after-change, hidden under the canvas
    group->setVisible(false);
    scene->addChild(canvas, 9);
    PixelImage baked = frame();
    saveForLooking("bake.png");

    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(live.at(x, y)[ch] - baked.at(x, y)[ch]));
    EXPECT_LE(worst, 3);
}

TEST_F(CanvasTest, ACanvasKeepsItsPixelsWhenTheRendererIsMadeAgain) {
    scene->addChild(canvas);
    canvas->clear(0, 0, 1, 1);
    stamp({20, 32}, 255);
    PixelImage before = canvas->readPixels();
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(view->recreateRenderer());
    PixelImage after = canvas->readPixels();
    EXPECT_EQ(after.rgba, before.rgba);
    EXPECT_TRUE(near(at(frame(), 20, 32), {0, 0, 0, 255}, 2, false));

    // A device reset keeps the copy taken when the app left the screen.
    stamp({44, 32}, 255);
    PixelImage twoStamps = canvas->readPixels();
    RenderTexture::preserveAll(*view->renderer());
    view->renderer()->onDeviceReset();
    EXPECT_EQ(canvas->readPixels().rgba, twoStamps.rgba);
    EXPECT_TRUE(near(canvasAt(twoStamps, 44, 32), {0, 0, 0, 0}));
}

}  // namespace
}  // namespace pe::test

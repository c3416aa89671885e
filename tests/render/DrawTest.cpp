// Sprites, colour layers and the progress bar on the GL path.
#include "RenderFixture.h"

#include "engine/core/Sprite.h"
#include "engine/base/Log.h"
#include "engine/render/ProgressTimer.h"

namespace pe::test {
namespace {

// Each test builds a small scene from sprites, colour layers, clipped nodes or bars, renders it
// through frame() and compares chosen pixels with colours worked out by hand. The table-driven
// tests reuse the one scene of the fixture, so each case takes its nodes out again before the next
// adds its own. Sample points are design coordinates with y upwards, which at() turns into image
// rows. Alpha is left out of the comparisons, and a nonzero tolerance leaves room for rounding in
// the blend.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

using DrawTest = RenderTest;

// Clips its subtree to a world rectangle, as a list view does.
class Clipper : public Node {
public:
    explicit Clipper(Rect r) : clip_(r) {}
    // The push comes before the base visit and the pop after it, so the rectangle bounds the whole
    // subtree and later siblings are drawn without it. parentToWorld is not applied to the
    // rectangle, so moving the node does not move its clip.
    void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) override {
        r.pushClipRect(clip_);
        Node::visit(r, parentToWorld, parentOpacity);
        r.popClipRect();
    }

private:
    // Origin and size in world coordinates: {8, 8, 32, 32} covers 8 up to 40 on both axes.
    Rect clip_;
};

TEST_F(DrawTest, TintAndOpacityMixWithWhatLiesBelow) {
    image("white.png", 16, 16, kWhite);
    struct Case {
        const char* what;
        Color3B tint;
        uint8_t opacity;
        uint8_t parentOpacity;  // through a parent that cascades its opacity
        Color4B below;
        // Worked out as tint * a + below * (1 - a), with a = opacity/255 * parentOpacity/255. For
        // two opacities of 128, a is about 0.252, so 255 over black gives 64. At opacity 64 over
        // blue, red and green rise to 64 while blue stays at 255.
        Color4B want;
    } cases[] = {
        {"tint only", {255, 0, 0}, 255, 255, kBlack, {255, 0, 0, 255}},
        {"tint and half opacity", {0, 255, 0}, 128, 255, kBlack, {0, 128, 0, 255}},
        {"quarter opacity over blue", {255, 255, 255}, 64, 255, {0, 0, 255, 255}, {64, 64, 255, 255}},
        {"parent's opacity cascades", {255, 255, 255}, 255, 128, kBlack, {128, 128, 128, 255}},
        {"both opacities multiply", {255, 255, 0}, 128, 128, kBlack, {64, 64, 0, 255}},
    };
    for (const Case& c : cases) {
        LayerColor* below = LayerColor::create(c.below);
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.parentOpacity);
        Sprite* s = Sprite::create("white.png");
        s->setPosition(32, 32);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        parent->addChild(s);
        // Neither node is given a z, so the order of these two calls puts the layer beneath the
        // sprite.
        scene->addChild(below);
        scene->addChild(parent);
        PixelImage shown = frame();
        EXPECT_TRUE(near(at(shown, 32, 32), c.want, 2, false)) << c.what;
        // The sprite covers 24..39 on both axes, so this point shows the layer alone.
        EXPECT_TRUE(near(at(shown, 4, 4), c.below, 1, false)) << c.what << ": outside the sprite";
        below->removeFromParent();
        parent->removeFromParent();
    }
}

TEST_F(DrawTest, AColourLayerBlendsByItsOpacityAndDrawsInZOrder) {
    image("white.png", 16, 16, kWhite);
    Sprite* s = Sprite::create("white.png");
    s->setPosition(32, 32);
    // The three nodes are added in the order 1, 2, 0, so a renderer that drew in order of
    // insertion would fail the checks below.
    scene->addChild(s, 1);
    scene->addChild(LayerColor::create({255, 0, 0, 128}), 2);  // above the sprite
    scene->addChild(LayerColor::create({0, 0, 255, 255}), 0);  // below it
    PixelImage shown = frame();
    saveForLooking("layers.png");
    // Red at 128/255 over white keeps red at 255 and lets 127 of green and blue through. Over the
    // blue layer alone the same mix gives 128 red and 127 blue.
    EXPECT_TRUE(near(at(shown, 32, 32), {255, 127, 127, 255}, 2, false));
    EXPECT_TRUE(near(at(shown, 4, 4), {128, 0, 127, 255}, 2, false));
}

TEST_F(DrawTest, AnImageThatCannotBeDecodedLogsOnceAndDrawsNothing) {
    // A sound PNG header (so the sprite has its size) over damaged pixel data.
    image("whole.png", 16, 16, kWhite);
    std::ifstream in(assets / "whole.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The first 40 bytes hold the 8-byte signature, the 25-byte header chunk with the width and
    // height, and 7 bytes of the next chunk. The filler then takes the place of the rest.
    std::ofstream(assets / "broken.png", std::ios::binary) << bytes.substr(0, 40) << std::string(30, 'x');
    Sprite* s = Sprite::create("broken.png");
    ASSERT_EQ(s->getContentSize(), (Size{16, 16}));
    s->setPosition(32, 32);
    scene->addChild(s);
    std::vector<std::string> lines;
    // The sink is added after the sprite exists, so it gathers only what is logged from here on,
    // while drawing.
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    frame();
    // A second frame shows that the failure is remembered: a new attempt that logged again would
    // make two lines.
    PixelImage second = frame();
    removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("broken.png"), std::string::npos) << lines[0];
    EXPECT_TRUE(near(at(second, 32, 32), kBlack, 0, false));
}

TEST_F(DrawTest, ClipRectanglesNestAndEndWithTheirPop) {
    scene->addChild(LayerColor::create({0, 0, 255, 255}));
    auto* outer = new Clipper({8, 8, 32, 32});
    auto* inner = new Clipper({24, 24, 32, 32});  // meets the outer one in 24..40
    outer->addChild(inner);
    inner->addChild(LayerColor::create({255, 0, 0, 255}));
    scene->addChild(autoreleased(outer));
    // This layer covers 0..7 on both axes, outside both clip rectangles, so a clip left on the
    // stack would hide it at (4, 4).
    scene->addChild(LayerColor::create({0, 255, 0, 255}, 8, 8));  // after the pops: unclipped
    PixelImage shown = frame();
    // (30, 30) and (39, 39) lie in both rectangles. (41, 30) and (50, 50) lie only in the inner
    // one and (20, 30) only in the outer one, so the blue there shows that a nested clip narrows
    // the outer one and does not replace it.
    EXPECT_TRUE(near(at(shown, 30, 30), {255, 0, 0, 255}, 2, false));
    EXPECT_TRUE(near(at(shown, 39, 39), {255, 0, 0, 255}, 2, false));
    EXPECT_TRUE(near(at(shown, 41, 30), {0, 0, 255, 255}, 2, false));
    EXPECT_TRUE(near(at(shown, 20, 30), {0, 0, 255, 255}, 2, false));
    EXPECT_TRUE(near(at(shown, 50, 50), {0, 0, 255, 255}, 2, false));
    EXPECT_TRUE(near(at(shown, 4, 4), {0, 255, 0, 255}, 2, false));
}

TEST_F(DrawTest, ABarShowsThePartItsPercentageUncovers) {
    // A 20 x 40 bar at the middle: x 22..41, y 12..51.
    image("bar.png", 20, 40, kWhite);
    struct Case {
        const char* what;
        // The rate picks the axis along which the bar grows, and the midpoint's coordinate on that
        // axis is the edge it grows from.
        Vec2 midpoint, rate;
        // At 50, the 40 rows give 20 lit ones, y 12..31, so y = 30 is lit and y = 33 is dark. At
        // 25, the 20 columns give 5, x 22..26, so x = 26 is lit and x = 28 is dark.
        float percentage;
        std::vector<std::pair<Vec2, bool>> lit;  // design points and whether the bar covers them
    } cases[] = {
        {"vertical half fills from the bottom", {1, 0}, {0, 1}, 50,
         {{{32, 13}, true}, {{23, 30}, true}, {{40, 30}, true}, {{32, 33}, false}, {{32, 50}, false}}},
        {"vertical empty", {1, 0}, {0, 1}, 0, {{{32, 13}, false}, {{32, 50}, false}}},
        {"vertical full", {1, 0}, {0, 1}, 100, {{{32, 13}, true}, {{32, 50}, true}}},
        {"horizontal quarter fills from the left", {0, 0.5f}, {1, 0}, 25,
         {{{23, 14}, true}, {{26, 50}, true}, {{28, 32}, false}, {{40, 32}, false}}},
    };
    for (const Case& c : cases) {
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        bar->setPosition(32, 32);
        scene->addChild(bar);
        PixelImage shown = frame();
        if (c.percentage == 50) saveForLooking("bar50.png");
        for (const auto& [p, lit] : c.lit)
            EXPECT_TRUE(near(at(shown, int(p.x), int(p.y)), lit ? kWhite : kBlack, 2, false))
                << c.what << " at (" << p.x << ", " << p.y << ")";
        bar->removeFromParent();
    }
}

}  // namespace
}  // namespace pe::test

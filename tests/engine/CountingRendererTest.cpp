// The counting renderer adds up the screen pixels each draw covers, clipped
// to the screen and the clip rectangles, split into blended and opaque.
#include <gtest/gtest.h>

#include "engine/core/TextureCache.h"
#include "engine/render/CountingRenderer.h"

namespace pe::test {
namespace {

// An axis-aligned quad of world points, corners in drawQuad's order;
// translucent unless told.
void quad(Renderer& r, Rect box, BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED, const Texture* t = nullptr,
          uint8_t alpha = 128) {
    Color4B c{255, 255, 255, alpha};
    Vertex v[4] = {{{box.getMinX(), box.getMinY()}, {0, 1}, c},
                   {{box.getMaxX(), box.getMinY()}, {1, 1}, c},
                   {{box.getMinX(), box.getMaxY()}, {0, 0}, c},
                   {{box.getMaxX(), box.getMaxY()}, {1, 0}, c}};
    r.drawQuad(t, v, blend);
}

TEST(CountingRendererTest, CountsOnlyThePartOfEachDrawOnTheScreenAndInsideTheClip) {
    // 100 x 50 points at 2 pixels a point: 200 x 100 pixels.
    CountingRenderer r({100, 50}, {2, 2});
    quad(r, {-50, 0, 100, 50});  // half off the left edge: 50 x 50 points on screen
    EXPECT_DOUBLE_EQ(r.counts().blendedPixels, 50 * 50 * 4);

    r.reset();
    Vertex tri[3] = {{{0, 0}, {}, {}}, {{100, 0}, {}, {}}, {{0, 100}, {}, {}}};  // its corner beyond the top
    r.drawTriangles(nullptr, tri, 3, nullptr, 0, BlendFunc::DISABLE);
    // Inside the screen: the right triangle less the part above y = 50.
    EXPECT_DOUBLE_EQ(r.counts().opaquePixels, (100.0 * 100 / 2 - 50.0 * 50 / 2) * 4);

    r.reset();
    r.pushClipRect({10, 10, 20, 20});
    r.pushClipRect({20, 20, 100, 100});  // nested: 10 x 10 points left
    quad(r, {0, 0, 100, 50});
    r.popClipRect();
    quad(r, {0, 0, 100, 50});  // the outer clip again
    r.popClipRect();
    EXPECT_DOUBLE_EQ(r.counts().blendedPixels, (10 * 10 + 20 * 20) * 4);
    EXPECT_EQ(r.counts().draws, 2);
}

TEST(CountingRendererTest, OpaqueDrawsAreThoseThatNeedNoBlending) {
    CountingRenderer r({100, 100}, {1, 1});
    RefPtr<Texture> opaque(Texture::createFromFile("o.png", "o.png", {4, 4}));
    opaque->alpha = {.known = true, .opaque = true, .x0 = 0, .y0 = 0, .x1 = 4, .y1 = 4};
    RefPtr<Texture> unknown(Texture::createFromFile("u.png", "u.png", {4, 4}));  // not decoded yet
    quad(r, {0, 0, 10, 10}, BlendFunc::ALPHA_NON_PREMULTIPLIED, opaque.get(), 255);  // opaque
    quad(r, {0, 0, 10, 10}, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, 255);           // opaque: a solid colour
    quad(r, {0, 0, 10, 10}, BlendFunc::ALPHA_NON_PREMULTIPLIED, opaque.get(), 254);  // faded
    quad(r, {0, 0, 10, 10}, BlendFunc::ADDITIVE, opaque.get(), 255);                 // adds to what lies under
    quad(r, {0, 0, 10, 10}, BlendFunc::ALPHA_NON_PREMULTIPLIED, unknown.get(), 255);
    EXPECT_DOUBLE_EQ(r.counts().opaquePixels, 200);
    EXPECT_DOUBLE_EQ(r.counts().blendedPixels, 300);

    fillSavings().opaqueWithoutBlending = false;
    r.reset();
    quad(r, {0, 0, 10, 10}, BlendFunc::ALPHA_NON_PREMULTIPLIED, opaque.get(), 255);
    fillSavings() = {};
    EXPECT_DOUBLE_EQ(r.counts().blendedPixels, 100);
}

TEST(CountingRendererTest, DrawsIntoRenderTargetsAreCountedApartFromTheScreen) {
    CountingRenderer r({100, 100}, {1, 1});
    RefPtr<Texture> canvas(Texture::createFromEncoded("<canvas>", {}, {40, 40}));
    r.pushRenderTarget(*canvas);
    quad(r, {0, 0, 100, 100});  // clipped to the 40 x 40 target
    r.popRenderTarget();
    quad(r, {0, 0, 10, 10});
    EXPECT_DOUBLE_EQ(r.counts().targetPixels, 40 * 40);
    EXPECT_DOUBLE_EQ(r.counts().blendedPixels, 10 * 10);
    EXPECT_DOUBLE_EQ(r.counts().opaquePixels, 0);
}

TEST(CountingRendererTest, ABatchEndsAtEveryChangeOfTextureBlendOrClip) {
    CountingRenderer r({100, 100}, {1, 1});
    RefPtr<Texture> a(Texture::createFromFile("a.png", "a.png", {4, 4}));
    RefPtr<Texture> b(Texture::createFromFile("b.png", "b.png", {4, 4}));
    quad(r, {0, 0, 1, 1}, BlendFunc::ALPHA_NON_PREMULTIPLIED, a.get());
    quad(r, {0, 0, 1, 1}, BlendFunc::ALPHA_NON_PREMULTIPLIED, a.get());  // same batch
    quad(r, {0, 0, 1, 1}, BlendFunc::ALPHA_NON_PREMULTIPLIED, b.get());  // 2
    quad(r, {0, 0, 1, 1}, BlendFunc::ADDITIVE, b.get());                 // 3
    r.pushClipRect({0, 0, 50, 50});
    quad(r, {0, 0, 1, 1}, BlendFunc::ADDITIVE, b.get());  // 4
    r.popClipRect();
    EXPECT_EQ(r.counts().draws, 5);
    EXPECT_EQ(r.counts().batches, 4);
}

}  // namespace
}  // namespace pe::test

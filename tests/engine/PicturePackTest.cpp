// Pictures of a finer pack: chosen by the screen's pixels a point, read from
// "<scale>x/<name>" where that pack holds them, the same size in points as
// the 1x picture, drawn from the same part of it, and the magnification a
// frame shows them at measured.
#include <vector>

#include "EngineFixture.h"
#include "ServicesTestSupport.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/io/Assets.h"
#include "engine/render/Snapshot.h"

namespace pe::test {
namespace {

TEST(PackChoiceTest, TheCoarsestPackThatMagnifiesAtMostAQuarter) {
    const std::vector<int> packs{1, 2};
    struct Case {
        float pixelsPerPoint;
        int pack;
    } cases[] = {{0.5f, 1}, {1, 1}, {1.25f, 1}, {1.26f, 2}, {1.40625f, 2}, {2, 2}, {2.5f, 2}, {2.667f, 2}};
    for (const Case& c : cases) EXPECT_EQ(TextureCache::packFor(c.pixelsPerPoint, packs), c.pack) << c.pixelsPerPoint;
    EXPECT_EQ(TextureCache::packFor(2.667f, std::vector<int>{1, 2, 3}), 3);
    EXPECT_EQ(TextureCache::packFor(4, std::vector<int>{1}), 1) << "the only pack there is";
}

TEST(PackChoiceTest, AScreenKeepsItsPackWhicheverWayUp) {
    struct Case {
        Size frame;
        int pack;
    } cases[] = {{{768, 1024}, 1}, {{1024, 768}, 1}, {{720, 1280}, 1},  {{1080, 2340}, 2}, {{2340, 1080}, 2},
                 {{1536, 2048}, 2}, {{2048, 1536}, 2}, {{2048, 2732}, 2}, {{960, 1280}, 1},  {{1200, 1600}, 2}};
    TextureCache cache;
    cache.setPacks({1, 2});
    for (const Case& c : cases) {
        cache.choosePackFor(c.frame, {768, 1024});
        EXPECT_EQ(cache.packScale(), c.pack) << c.frame.width << "x" << c.frame.height;
    }
}

// A picture of `w` x `h` pixels, opaque in the columns [opaqueFrom, opaqueTo).
void writePicture(const std::filesystem::path& file, int w, int h, int opaqueFrom, int opaqueTo) {
    PixelImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = opaqueFrom; x < opaqueTo; ++x) image.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(encodePng(image, png, error)) << error;
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// Keeps the quads drawn, at a screen of `pixelsPerPoint`.
class QuadRecorder final : public Renderer {
public:
    explicit QuadRecorder(float pixelsPerPoint) : pixelsPerPoint_(pixelsPerPoint) {}
    bool drawsPixels() const override { return true; }
    Vec2 pixelsPerPoint() const override { return {pixelsPerPoint_, pixelsPerPoint_}; }
    void drawTriangles(const Texture*, const Vertex* v, int count, const int*, int, BlendFunc) override {
        if (count == 4) quads.push_back({v[0], v[1], v[2], v[3]});
    }
    std::vector<std::vector<Vertex>> quads;

private:
    float pixelsPerPoint_;
};

class PicturePackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "ring.png": 8 x 4 pixels, 4 x 8 at 2x; "plain.png" only at 1x;
        // "odd.png" a 2x copy of another size in points.
        writePicture(pack / "ring.png", 8, 4, 2, 6);
        writePicture(pack / "2x/ring.png", 16, 8, 4, 12);
        writePicture(pack / "plain.png", 6, 6, 0, 6);
        writePicture(pack / "odd.png", 5, 5, 0, 5);
        writePicture(pack / "2x/odd.png", 12, 12, 0, 12);
        setAssetRoot(pack.path());
        cache().setPacks({1, 2});
    }
    void TearDown() override {
        EngineTest::TearDown();
        setAssetRoot({});
    }
    static TextureCache& cache() { return TextureCache::instance(); }

    TempDir pack;
};

TEST_F(PicturePackTest, AFinerPictureKeepsItsSizeInPointsAndAPictureOnlyAt1xStaysSo) {
    cache().setPackScale(2);
    Texture* ring = cache().addImage("ring.png");
    Texture* plain = cache().addImage("plain.png");
    ASSERT_TRUE(ring && plain);
    EXPECT_EQ(ring->getAssetFile(), "2x/ring.png");
    EXPECT_EQ(ring->getPixelSize(), (Size{16, 8}));
    EXPECT_EQ(ring->getContentSize(), (Size{8, 4}));
    EXPECT_EQ(Sprite::create("ring.png")->getContentSize(), (Size{8, 4}));
    EXPECT_EQ(plain->getAssetFile(), "plain.png");
    EXPECT_EQ(plain->getContentSize(), (Size{6, 6}));
    EXPECT_EQ(plain->getPixelsPerPoint(), 1);
}

TEST_F(PicturePackTest, AnotherPackPointsEveryLoadedPictureAtItsOwnCopy) {
    Texture* ring = cache().addImage("ring.png");
    Texture* odd = cache().addImage("odd.png");
    ASSERT_TRUE(ring && odd);
    ASSERT_EQ(ring->getPixelSize(), (Size{8, 4}));
    ring->alpha.known = true;
    const unsigned version = ring->pixelsVersion();

    LogCapture log;
    cache().choosePackFor({1536, 2048}, {768, 1024});
    EXPECT_EQ(cache().packScale(), 2);
    EXPECT_EQ(ring->getAssetFile(), "2x/ring.png");
    EXPECT_EQ(ring->getPixelSize(), (Size{16, 8}));
    EXPECT_EQ(ring->getContentSize(), (Size{8, 4}));
    EXPECT_FALSE(ring->alpha.known) << "the facts were the other picture's pixels";
    EXPECT_NE(ring->pixelsVersion(), version) << "a kept frame of it must be drawn anew";
    EXPECT_EQ(odd->getAssetFile(), "odd.png") << "a finer copy of another size in points is not taken";
    EXPECT_EQ(odd->getContentSize(), (Size{5, 5}));
    EXPECT_EQ(log.count("odd.png"), 1u);

    cache().choosePackFor({768, 1024}, {768, 1024});
    EXPECT_EQ(ring->getAssetFile(), "ring.png");
    EXPECT_EQ(ring->getPixelSize(), (Size{8, 4}));
}

// A picture trimmed to its visible part covers the same points from either
// pack, and the frame tells how many screen pixels each of its pixels took.
TEST_F(PicturePackTest, BothPacksDrawTheSameTrimmedQuadAndTheFrameTellsTheMagnification) {
    struct Drawn {
        std::vector<Vertex> quad;
        float magnification;
    };
    auto drawAt = [&](int packScale) {
        Director::reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        cache().setPacks({1, 2});
        cache().setPackScale(packScale);
        auto owned = std::make_unique<QuadRecorder>(2.0f);
        QuadRecorder* recorder = owned.get();
        Director::getInstance()->setRenderer(std::move(owned));
        Sprite* s = Sprite::create("ring.png");
        s->setAnchorPoint({0, 0});
        s->setPosition(10, 20);
        scene->addChild(s);
        // What the renderer learns as it decodes: the opaque columns.
        Texture* t = s->getTexture();
        t->alpha = {true, false, packScale * 2, 0, packScale * 6, packScale * 4};
        Director::getInstance()->drawScene();
        EXPECT_EQ(recorder->quads.size(), 1u);
        return Drawn{recorder->quads.empty() ? std::vector<Vertex>{} : recorder->quads[0],
                     Director::getInstance()->getRenderer()->largestMagnification()};
    };
    Drawn coarse = drawAt(1), fine = drawAt(2);
    ASSERT_EQ(coarse.quad.size(), 4u);
    ASSERT_EQ(fine.quad.size(), 4u);
    // One pixel of margin round the visible columns 2..6 (of 8): at 1x from
    // point 1 to 7, at 2x half a point.
    EXPECT_FLOAT_EQ(coarse.quad[0].pos.x, 11);
    EXPECT_FLOAT_EQ(coarse.quad[1].pos.x, 17);
    EXPECT_FLOAT_EQ(fine.quad[0].pos.x, 11.5f);
    EXPECT_FLOAT_EQ(fine.quad[1].pos.x, 16.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(fine.quad[i].pos.y, coarse.quad[i].pos.y) << i;
        // The same place in the picture, in parts of it.
        EXPECT_NEAR(fine.quad[i].uv.x, (fine.quad[i].pos.x - 10) / 8, 1e-6) << i;
        EXPECT_NEAR(coarse.quad[i].uv.x, (coarse.quad[i].pos.x - 10) / 8, 1e-6) << i;
        EXPECT_FLOAT_EQ(fine.quad[i].uv.y, coarse.quad[i].uv.y) << i;
    }
    EXPECT_FLOAT_EQ(coarse.magnification, 2) << "2 screen pixels a point, 1 picture pixel a point";
    EXPECT_FLOAT_EQ(fine.magnification, 1);
}

}  // namespace
}  // namespace pe::test

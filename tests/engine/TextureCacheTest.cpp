// GPU copies of pictures no node uses are kept up to the cache's budget,
// the least recently asked for dropped first; pictures in use always stay.
// A picture's size comes from its header alone, its alpha from its pixels.
#include <array>
#include <vector>

#include "EngineFixture.h"
#include "ServicesTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/io/AssetSource.h"
#include "engine/io/Assets.h"

namespace pe::test {
namespace {

constexpr size_t kCopyBytes = 1000;

// Stands in for a renderer's GPU copy.
struct FakeGpuCopy final : TextureBackendData {
    size_t bytes() const override { return kCopyBytes; }
};

class TextureBudgetTest : public EngineTest {
protected:
    void TearDown() override {
        cache().setUnusedBudget(0);
        EngineTest::TearDown();
    }
    static TextureCache& cache() { return TextureCache::instance(); }

    // A picture in the cache with a GPU copy, asked for now.
    static Texture* uploaded(const char* name) {
        Texture* t = Texture::createFromFile(name, name, {10, 10});
        t->backend = std::make_unique<FakeGpuCopy>();
        cache().addTexture(name, t);
        return t;
    }
    static Sprite* showing(Texture* t) { return Sprite::createWithSpriteFrame(SpriteFrame::create(t, {0, 0, 10, 10})); }
    static bool onGpu(const Texture* t) { return t->residentBytes() > 0; }
};

TEST_F(TextureBudgetTest, UnusedCopiesGoOldestAskedFirstAndCopiesInUseStay) {
    Texture* a = uploaded("a.png");
    Texture* b = uploaded("b.png");
    Texture* c = uploaded("c.png");
    Texture* shown = uploaded("shown.png");
    scene->addChild(showing(shown));
    cache().addTexture("a.png", a);  // asked for again: now newer than b and c
    AutoreleasePool::instance().drain();  // as at the end of a frame

    cache().setUnusedBudget(2 * kCopyBytes);
    cache().trimUnused();
    EXPECT_TRUE(onGpu(a));
    EXPECT_FALSE(onGpu(b)) << "the oldest unused copy goes first";
    EXPECT_TRUE(onGpu(c));
    EXPECT_EQ(cache().usage().unusedBytes, 2 * kCopyBytes);

    cache().setUnusedBudget(0);
    cache().trimUnused();
    EXPECT_FALSE(onGpu(a));
    EXPECT_FALSE(onGpu(c));
    EXPECT_TRUE(onGpu(shown)) << "a picture on screen keeps its copy whatever the budget";
    EXPECT_EQ(cache().usage().inUseBytes, kCopyBytes);
    // The pictures themselves stay in the cache: a revisit reads no file.
    EXPECT_EQ(cache().getTextureForKey("b.png"), b);
}

TEST_F(TextureBudgetTest, ASceneChangeDropsWhatOnlyTheOldSceneShowed) {
    Texture* old = uploaded("old.png");
    Texture* both = uploaded("both.png");
    scene->addChild(showing(old));
    scene->addChild(showing(both));
    Texture* fresh = uploaded("new.png");
    Scene* next = Scene::create();
    next->addChild(showing(both));
    next->addChild(showing(fresh));

    Director::getInstance()->replaceScene(next);
    AutoreleasePool::instance().drain();  // as after the event that asked for the change
    Director::getInstance()->applyPendingScene();
    EXPECT_FALSE(onGpu(old));
    EXPECT_TRUE(onGpu(both));
    EXPECT_TRUE(onGpu(fresh));
}

// Reading a picture's size read the whole file (megabytes for a backdrop,
// at every first use); the header is all it needs.
class HeaderOnlySource final : public AssetSource {
public:
    std::vector<size_t> asked;  // the byte counts asked for

protected:
    bool existsChecked(const std::string&) const override { return true; }
    std::optional<std::vector<uint8_t>> readChecked(const std::string& name) const override {
        ADD_FAILURE() << name << " was read whole for its size";
        return png_;
    }
    std::optional<std::vector<uint8_t>> readStartChecked(const std::string&, size_t maxBytes) const override {
        const_cast<HeaderOnlySource*>(this)->asked.push_back(maxBytes);
        return std::vector<uint8_t>(png_.begin(), png_.begin() + static_cast<std::ptrdiff_t>(std::min(maxBytes, png_.size())));
    }

private:
    std::vector<uint8_t> png_ = [] {
        std::ifstream in(fixturePath("images/wide_300x17.png"), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
};

TEST_F(EngineTest, APicturesSizeIsReadFromItsHeaderAlone) {
    auto source = std::make_shared<HeaderOnlySource>();
    setAssetSource(source);
    Texture* t = TextureCache::instance().addImage("backdrop.png");
    setAssetSource(nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelSize(), (Size{300, 17}));
    ASSERT_EQ(source->asked.size(), 1u);
    EXPECT_LE(source->asked[0], 64u);

    // The folder source stops there too, and gives what there is of a short file.
    TempDir dir;
    writeFile(dir / "a.png", "0123456789");
    FolderAssetSource folder(dir.path());
    EXPECT_EQ(folder.readStart("a.png", 4), (std::vector<uint8_t>{'0', '1', '2', '3'}));
    EXPECT_EQ(folder.readStart("a.png", 64)->size(), 10u);
    EXPECT_EQ(folder.readStart("absent.png", 4), std::nullopt);
}

// What decoding tells of a picture's alpha: whether all of it is opaque, and
// the rectangle outside which it is transparent.
TEST(AlphaFactsTest, OpaqueOnlyWhenEveryPixelIsAndVisibleBoundsEveryPixelWithAlpha) {
    constexpr int kW = 5, kH = 4;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pixelsWithAlpha;  // the rest transparent, unless `fill`
        uint8_t fill;
        bool opaque;
        int x0, y0, x1, y1;
    };
    const Case kCases[] = {
        {"all opaque", {}, 255, true, 0, 0, kW, kH},
        {"all at half alpha", {}, 128, false, 0, 0, kW, kH},
        {"all transparent", {}, 0, false, 0, 0, 0, 0},
        {"one pixel", {{2, 1}}, 0, false, 2, 1, 3, 2},
        {"two corners", {{0, 3}, {4, 0}}, 0, false, 0, 0, kW, kH},
        {"a middle run", {{1, 2}, {3, 2}}, 0, false, 1, 2, 4, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const int pitch = kW * 4 + 8;  // rows padded, as surfaces may be
        std::vector<uint8_t> px(static_cast<size_t>(pitch) * kH, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px[y * pitch + x * 4 + 3] = c.fill;
        for (auto [x, y] : c.pixelsWithAlpha) px[y * pitch + x * 4 + 3] = 255;
        AlphaFacts f = AlphaFacts::of(px.data(), kW, kH, pitch);
        EXPECT_TRUE(f.known);
        EXPECT_EQ(f.opaque, c.opaque);
        EXPECT_EQ(f.allTransparent(), c.x1 == 0);
        EXPECT_EQ((std::array{f.x0, f.y0, f.x1, f.y1}), (std::array{c.x0, c.y0, c.x1, c.y1}));
    }
}

}  // namespace
}  // namespace pe::test

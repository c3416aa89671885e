// GPU copies of pictures no node uses are kept up to the cache's budget,
// the least recently asked for dropped first; pictures in use always stay.
#include "EngineFixture.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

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

}  // namespace
}  // namespace pe::test

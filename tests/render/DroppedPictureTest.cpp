// A picture whose GPU copy was dropped (no node showed it after a scene
// change) is decoded and sent again when it is next drawn.
#include "RenderFixture.h"

#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

namespace pe::test {
namespace {

TEST_F(RenderTest, APictureDroppedFromTheGpuIsDrawnAgainOnItsNextUse) {
    image("red.png", 16, 16, {255, 0, 0, 255});
    auto showRed = [](Scene* s) {
        Sprite* sprite = Sprite::create("red.png");
        sprite->setPosition(32, 32);
        s->addChild(sprite);
    };
    showRed(scene);
    ASSERT_TRUE(near(at(frame(), 32, 32), {255, 0, 0, 255}, 2, false));
    Texture* red = TextureCache::instance().getTextureForKey("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->residentBytes(), 16u * 16 * 4);

    // The change as the game makes it: asked for in an event, applied at the
    // next safe point.
    auto change = [](Scene* to) {
        Director::getInstance()->replaceScene(to);
        AutoreleasePool::instance().drain();
        Director::getInstance()->applyPendingScene();
    };
    change(Scene::create());
    EXPECT_EQ(red->residentBytes(), 0u);
    EXPECT_TRUE(near(at(frame(), 32, 32), {0, 0, 0, 255}, 2, false));

    Scene* again = Scene::create();
    showRed(again);
    change(again);
    EXPECT_TRUE(near(at(frame(), 32, 32), {255, 0, 0, 255}, 2, false));
    EXPECT_EQ(red->residentBytes(), 16u * 16 * 4);
}

}  // namespace
}  // namespace pe::test

// Images are uploaded from the installed asset source's bytes, not from the
// asset folder (on a device the assets are not files).
#include "RenderFixture.h"
#include "engine/core/Sprite.h"
#include "support/MemoryAssetSource.h"

using namespace pe;
using namespace pe::test;

TEST_F(RenderTest, ASpriteIsDrawnFromTheSourcesBytes) {
    // The folder has a blue picture under the name, the source a red one.
    image("swatch.png", 16, 16, {0, 0, 255, 255});
    std::filesystem::path red = assets / "red-only-on-disk-for-the-source.png";
    writePng(red, 16, 16, [](int, int) { return Color4B{255, 0, 0, 255}; });
    auto source = std::make_shared<MemoryAssetSource>();
    source->addFile("swatch.png", red);
    setAssetSource(source);

    Sprite* s = Sprite::create("swatch.png");
    s->setPosition(32, 32);
    scene->addChild(s);
    PixelImage shown = frame();
    setAssetSource(nullptr);
    EXPECT_TRUE(near(at(shown, 32, 32), {255, 0, 0, 255}, 2, false));
    EXPECT_TRUE(source->namesRead().contains("swatch.png"));
}

// A picture decoded with patches: other pictures' pixels replace its own in
// the rectangles they cover, clipped to it, before its colours are swapped;
// a patch that cannot be read leaves the picture as it is, with a log line.
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

using namespace pe;
using namespace pe::test;

namespace {

constexpr Color4B kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kClear{0, 0, 0, 0};

}  // namespace

TEST_F(RenderTest, PatchesReplaceTheirRectanglesBeforeTheSwapsClippedToThePicture) {
    image("base.png", 16, 16, kBlue);
    image("red.png", 4, 4, kRed);
    writePng(assets / "hole.png", 4, 4, [](int, int) { return kClear; });
    Sprite* s = Sprite::create("base.png");
    s->setPosition(32, 32);  // the picture's top left at (24, 40) on the frame
    scene->addChild(s);
    Recolour r;
    r.patches = {{"red.png", 2, 2}, {"red.png", 14, 14}, {"hole.png", 10, 2}};
    r.swaps = {ColourSwap{{255, 0, 0}, {0, 255, 0}}};
    s->getTexture()->setRecolour(r);
    PixelImage shown = frame();
    // Picture pixel (px, py) from its top left is frame point (24 + px, 39 - py).
    struct Case {
        const char* what;
        int px, py;
        Color4B want;
    };
    const Case cases[] = {
        {"inside the first patch, swapped", 3, 3, kGreen},
        {"beside it, as drawn", 7, 3, kBlue},
        {"the clipped patch in the corner", 15, 15, kGreen},
        {"the hole a clear patch leaves", 11, 3, kClear},
        {"below every patch", 8, 10, kBlue},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(at(shown, 24 + c.px, 39 - c.py), c.want, 2, c.want.a == 255)) << c.what;
}

TEST_F(RenderTest, APatchThatCannotBeReadLeavesThePictureAsItIsWithALogLine) {
    image("base.png", 16, 16, kBlue);
    std::vector<std::string> lines;
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    setLogToStderr(false);
    Sprite* s = Sprite::create("base.png");
    s->setPosition(32, 32);
    scene->addChild(s);
    Recolour r;
    r.patches = {{"no-such-patch.png", 0, 0}};
    s->getTexture()->setRecolour(r);
    PixelImage shown = frame();
    setLogToStderr(true);
    removeLogSink(sink);
    EXPECT_TRUE(near(at(shown, 32, 32), kBlue));
    int told = 0;
    for (const std::string& l : lines) told += l.find("no-such-patch.png") != std::string::npos;
    EXPECT_EQ(told, 1);
}

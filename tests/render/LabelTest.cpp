// TTF labels: what they draw, where in their box, and their size without a GPU.
#include "RenderFixture.h"

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"

namespace pe::test {
namespace {

// Labels are checked in two ways: LabelTest renders them and measures the lit pixels, while
// NoGpuTest opens no window and checks sizes, log lines and canvas calls. Both work in a temporary
// asset root, into which installFont copies the system font under the name the labels load. Tests
// that need that font skip when it is missing; the missing-font and canvas tests run without it. A
// pixel counts as lit by its red channel, so a label measured that way needs a strong red in its
// colour.
const std::filesystem::path kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void installFont(const std::filesystem::path& assets) {
    // copy_file makes no folders, so this comes first. It also throws when the target exists, so
    // the font can be installed only once in each asset folder.
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file(kSystemFont, assets / "fonts/test.ttf");
}

// Runs of lit pixels along one row.
int litRuns(const PixelImage& img, int row) {
    int runs = 0;
    bool in = false;
    for (int x = 0; x < img.width; ++x) {
        bool lit = pixelOf(img, x, row).r > 128;
        // A run is counted where it starts, at a lit pixel after a dark one, so one that reaches
        // the right edge counts too. Dark, lit, lit, dark, lit gives 2.
        runs += lit && !in;
        in = lit;
    }
    return runs;
}

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << kSystemFont << " is missing (fonts-dejavu-core)";
        RenderTest::SetUp();
        // A skip inside the base SetUp returns from that function only, so it has to be asked for
        // here before going on.
        if (IsSkipped()) return;
        installFont(assets);
    }
};

TEST_F(LabelTest, ALabelShowsItsTextInItsColour) {
    Label* label = Label::createWithTTF("H", "fonts/test.ttf", 40);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(32, 32);
    scene->addChild(label);
    PixelImage shown = frame();
    saveForLooking("label.png");
    // An H: two strokes across its middle row, all of it red, nothing outside its box.
    EXPECT_EQ(litRuns(shown, kH / 2), 2);
    // The label hangs directly in the scene, so its box is in the same points as the pixels. Each
    // pixel is tested by its centre, hence the 0.5 added to x and y below.
    Rect box = label->getBoundingBox();
    int lit = 0, stray = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color4B c = at(shown, x, y);
            // Dim pixels on the smoothed edges of the strokes are passed over.
            if (c.r < 128) continue;
            ++lit;
            EXPECT_LT(c.g + c.b, 20) << "(" << x << ", " << y << ")";
            stray += !box.containsPoint({x + 0.5f, y + 0.5f});
        }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(stray, 0);

    // The same label is changed in place, so each new frame has to show the new string and nothing
    // of the old one: one stroke for an I, none for an empty string.
    label->setString("I");
    EXPECT_EQ(litRuns(frame(), kH / 2), 1);
    label->setString("");
    EXPECT_EQ(litRuns(frame(), kH / 2), 0);
}

TEST_F(LabelTest, TheTextSitsInItsBoxAsAligned) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // y runs upwards from the bottom of the box, so TOP wants 30 and BOTTOM wants 10. Likewise
        // 8 and 52 lie equally far from the left and right edges.
        float wantX, wantY;  // middle of the lit pixels, in the 60 x 40 box
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 8, 30},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 30, 20},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 52, 10},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("I", "fonts/test.ttf", 16, {60, 40}, c.h, c.v);
        // With its anchor at the lower left, the box covers x 2..61 and y 12..51, inside the
        // 64-pixel frame. The sums below take off the same 2 and 12 to get coordinates within the
        // box.
        label->setAnchorPoint({0, 0});
        label->setPosition(2, 12);
        scene->addChild(label);
        EXPECT_EQ(label->getContentSize(), (Size{60, 40}));
        PixelImage shown = frame();
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (at(shown, x, y).r > 128) sx += x - 2, sy += y - 12, ++n;
        // This must stop the test, because the averages below divide by n.
        ASSERT_GT(n, 0);
        EXPECT_NEAR(sx / n, c.wantX, 6) << int(c.h) << "/" << int(c.v);
        EXPECT_NEAR(sy / n, c.wantY, 6) << int(c.h) << "/" << int(c.v);
        label->removeFromParent();
    }
}

// Logic runs: the null renderer, no window.
class NoGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        assets = makeTempDir("pimbrella-nogpu-");
        previousRoot = assetRoot();
        setAssetRoot(assets);
    }
    void TearDown() override {
        // The director is reset before the root changes back and the folder goes, so the scene
        // state is torn down while its assets still exist.
        Director::reset();
        setAssetRoot(previousRoot);
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
    std::filesystem::path assets, previousRoot;
};

TEST_F(NoGpuTest, ALabelKnowsItsSizeFromTheFontAlone) {
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << kSystemFont << " is missing (fonts-dejavu-core)";
    installFont(assets);
    // Without this the size checks could pass on a renderer that draws, and would prove nothing
    // about running without one.
    ASSERT_FALSE(Director::getInstance()->getRenderer()->drawsPixels());
    Label* shortText = Label::createWithTTF("Hi", "fonts/test.ttf", 20);
    Label* longText = Label::createWithTTF("Hi there", "fonts/test.ttf", 20);
    Label* bigger = Label::createWithTTF("Hi", "fonts/test.ttf", 40);
    EXPECT_GT(shortText->getContentSize().width, 0);
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width);
    // Twice the font size should give about twice the height; 1.5 leaves room for rounding.
    EXPECT_GT(bigger->getContentSize().height, shortText->getContentSize().height * 1.5f);
    Size before = shortText->getContentSize();
    // No frame runs in between, so the new size has to be there as soon as the string is set or
    // the size is asked for.
    shortText->setString("Hi there");
    EXPECT_EQ(shortText->getContentSize(), longText->getContentSize());
    EXPECT_NE(shortText->getContentSize(), before);

    Label* boxed = Label::createWithTTF("Privacy Policy", "fonts/test.ttf", 20, {135, 70}, TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), (Size{135, 70}));
    NodeDescription d = boxed->describe();
    EXPECT_STREQ(d.kind, "label");
    EXPECT_TRUE(d.hasText);
    EXPECT_EQ(d.text, "Privacy Policy");
}

TEST_F(NoGpuTest, AMissingFontLogsOnceAndGivesAZeroSize) {
    std::vector<std::string> lines;
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    Label* label = Label::createWithTTF("Hi", "fonts/none.ttf", 20);
    // The sink stays on across this call too, so a second complaint about the same font would make
    // two lines.
    label->setString("Hello");
    removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fonts/none.ttf"), std::string::npos);
    EXPECT_EQ(label->getContentSize(), Size{});
    EXPECT_EQ(label->getString(), "Hello");
}

TEST_F(NoGpuTest, TheCanvasApiRunsAndDrawsNothing) {
    // The casts cut off the fraction, giving 768 and 1366 rather than rounding up to 769.
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(768.9f), static_cast<int>(1366.5f));
    EXPECT_EQ(canvas->getContentSize(), (Size{768, 1366}));
    Node* n = Node::create();
    canvas->begin();
    EXPECT_TRUE(canvas->isDrawing());
    canvas->drawNode(n);
    canvas->end();
    EXPECT_FALSE(canvas->isDrawing());
    canvas->clear(0, 0, 0, 0);
    canvas->render();
    canvas->setAutoDraw(false);
    canvas->setVisible(false);
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_TRUE(canvas->readPixels().empty());
    EXPECT_STREQ(canvas->describe().kind, "canvas");
}

}  // namespace
}  // namespace pe::test

// Drawing fewer pixels must not change what the player sees: every screen,
// and a care scene with its canvas baked and rubbed, drawn with each way of
// saving fill turned off and on, and the two frames compared within 1 per
// channel.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/StillPicture.h"
#include "support/GameSession.h"
#include "support/ScreenFrame.h"

namespace game_test {
namespace {

struct Saving {
    const char* name;
    bool pe::FillSavings::*flag;
};
constexpr Saving kSavings[] = {
    {"opaque pictures without blending", &pe::FillSavings::opaqueWithoutBlending},
    {"the canvas over its drawn part", &pe::FillSavings::canvasOverDrawnPart},
    {"pictures trimmed to their visible part", &pe::FillSavings::trimmedPictures},
    {"what an opaque canvas hides drawn only where it was worn", &pe::FillSavings::hiddenUnderOpaqueCanvas},
    {"nothing drawn beneath an opaque picture over the window", &pe::FillSavings::hiddenUnderOpaquePicture},
    {"collapsed nodes and draws outside the clip sent nowhere", &pe::FillSavings::emptyDrawsDropped},
    {"pictures at an opacity of 1 in 255 left out", &pe::FillSavings::faintPicturesDropped},
    {"still children drawn from one picture of them", &pe::FillSavings::stillPictures},
    {"pictures drawn texel for pixel sampled without filtering", &pe::FillSavings::nearestAtOneToOne},
    {"a fade to black drawn by darkening the colours", &pe::FillSavings::fadeByColour},
};

class FillSavingsOnScreen : public GameTest {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("pimbrella-fill-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        pe::fillSavings() = {};
        GameTest::TearDown();
        if (!std::getenv("PIMBRELLA_KEEP_SHOTS")) std::filesystem::remove_all(dir_);
    }
    void start(pe::Size screen) {
        pe::HeadlessOptions options;
        options.render = true;
        options.screen = screen;
        startGame(options);
    }
    Frame shoot(const std::string& name) { return shootFrame(game(), dir_, name); }

    // The frame now on screen drawn with the saving off and then on (no time
    // passes between them): the largest channel difference, and where.
    void expectSameWithAndWithout(const Saving& s, const std::string& name) {
        SCOPED_TRACE(s.name);
        pe::fillSavings().*s.flag = false;
        Frame off = shoot(name + "-off");
        pe::fillSavings().*s.flag = true;
        Frame on = shoot(name + "-on");
        ASSERT_FALSE(off.pixels.empty());
        ASSERT_EQ(off.w, on.w);
        ASSERT_EQ(off.h, on.h);
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < off.h; ++y)
            for (int x = 0; x < off.w; ++x)
                if (int d = channelDistance(off.at(x, y), on.at(x, y)); d > worst) worst = d, wx = x, wy = y;
        EXPECT_LE(worst, 1) << name << ": pixel " << wx << ", " << wy << " (from the top) differs by " << worst;
    }
    bool drawsWithGl() { return !shoot("probe").pixels.empty(); }
    // Children the last frame drew from pictures of still ones, in the whole scene.
    static size_t drawnFromPictures(const pe::Node* n) {
        size_t count = n->stillPicture() ? n->stillPicture()->drawnFromPicture() : 0;
        for (const pe::Node* c : n->getChildren()) count += drawnFromPictures(c);
        return count;
    }
    static size_t drawnFromPictures() { return drawnFromPictures(pe::Director::getInstance()->getRunningScene()); }

    std::filesystem::path dir_;
};

TEST_F(FillSavingsOnScreen, EveryScreenLooksTheSameWithAndWithoutEachSaving) {
    start({768, 1024});
    if (!drawsWithGl()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    for (int n = 0; n <= 12; ++n) {
        enterScene(n, 2.0);
        for (const Saving& s : kSavings) expectSameWithAndWithout(s, "screen" + std::to_string(n));
        // Past the title screen (whose pictures all move) every screen has still ones.
        if (n >= 2) EXPECT_GE(drawnFromPictures(), 2u) << "screen " << n << " drawn without a picture of its still ones";
    }
}

TEST_F(FillSavingsOnScreen, ABakedAndRubbedCanvasLooksTheSameOnATallPhone) {
    // 1080 x 2340: 1.41 pixels a point, so the canvas's drawn part does not
    // fall on whole pixels of its own accord.
    start({1080, 2340});
    if (!drawsWithGl()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    enterScene(4, 1.0);  // the girl back spa, the soap slid in
    Json soap = node("backspa_spa_soap_move.png");
    game().down(at(soap));  // bakes the old look into the canvas
    for (const Saving& s : kSavings) expectSameWithAndWithout(s, "baked");
    pe::Vec2 back = at(node("backspa_soap-masck.png"));
    for (int i = 0; i < 30; ++i) game().move(back + pe::Vec2{float(i % 2 ? 60 : -60), float(i * 4 - 60)});
    for (const Saving& s : kSavings) expectSameWithAndWithout(s, "rubbed");
    // The layer that came to light kept in the picture under the rubbed canvas.
    game().frames(int(pe::StillPicture::kSettleFrames) + 1);
    EXPECT_GE(drawnFromPictures(), 2u);
    expectSameWithAndWithout({"still children drawn from one picture of them", &pe::FillSavings::stillPictures},
                             "rubbed-and-kept");
    game().up(back);
}

}  // namespace
}  // namespace game_test

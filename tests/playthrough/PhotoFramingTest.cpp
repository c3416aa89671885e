// The camera's photo at every screen shape: the character as the scene shows
// it (the footer that hides where the hand spa's forearm ends included),
// framed on the character and its backdrop rather than on the floor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/GameHooks.h"
#include "autoplay/Player.h"
#include "support/ScreenFrame.h"

namespace {

using Json = pe::trace::Object;
using game_test::Frame;

// The room a photo leaves around the character, points (and a little for rounding).
constexpr float kRoom = 40 + 2;

struct Subject {
    int scene;
    const char* image;      // the character
    const char* wornPrefixes[5];  // what it wears, drawn over it (a wardrobe)
};

const Subject kHandSpa{5, "-handspa_hand.png", {}};
const Subject kDressUp{8, "GirlDress.png", {"cap_", "hire_", "shoes_", "dress_", "necklace_"}};

// The union of the character's box and what it wears, design points.
pe::Rect subjectBox(const Json& dump, const Subject& s) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Json& n : dump["nodes"]) {
        if (n["kind"] != "sprite" || !n["image"].is_string() || n["scale"].get<float>() == 0) continue;
        const std::string image = n["image"];
        bool worn = image.find("_thumb_") == std::string::npos && image.find("_btn") == std::string::npos &&
                    std::any_of(std::begin(s.wornPrefixes), std::end(s.wornPrefixes),
                                [&](const char* p) { return p && image.starts_with(p); });
        if (image != s.image && !worn) continue;
        const auto& b = n["box"];
        x0 = std::min(x0, b[0].get<float>());
        y0 = std::min(y0, b[1].get<float>());
        x1 = std::max(x1, b[0].get<float>() + b[2].get<float>());
        y1 = std::max(y1, b[1].get<float>() + b[3].get<float>());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class PhotoFraming : public ::testing::TestWithParam<std::tuple<const Subject*, const char*>> {};

TEST_P(PhotoFraming, ShowsTheCharacterAsTheSceneDoesFramedOnIt) {
    const auto& [subject, screenSize] = GetParam();
    const std::filesystem::path dir = ::testing::TempDir() + "/photo-framing-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    pe::HeadlessOptions options;
    options.echoLogToStderr = false;
    options.seed = 7;
    options.render = true;
    options.drawEveryFrame = false;
    options.photos = dir / "photos";
    int w = 0, h = 0;
    std::sscanf(screenSize, "%dx%d", &w, &h);
    options.screen = {static_cast<float>(w), static_cast<float>(h)};
    pe::HeadlessSession session(options, gameHeadlessHooks());
    session.start();
    autoplay::Player player(session);
    ASSERT_TRUE(player.enterByRouter(subject->scene));
    const autoplay::ActivitySpec* activity = autoplay::activityOfScene(subject->scene);
    ASSERT_TRUE(activity);
    if (!activity->wardrobe()) ASSERT_TRUE(player.play(*activity, 0).finished());
    session.wait(5.0);  // the end burst is over

    const Frame screen = game_test::shootFrame(session, dir, "screen");
    if (screen.pixels.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    const Json dump = session.snapshot();
    Json camera;
    for (const Json& n : dump["nodes"])
        if (n["image"] == "camera_btn.png") camera = n;
    ASSERT_TRUE(camera.is_object());
    session.clearEvents();
    session.tap({camera["x"].get<float>(), camera["y"].get<float>()});
    std::vector<pe::trace::Object> photos = session.eventsOf("photo");
    ASSERT_EQ(photos.size(), 1u);
    const Frame photo = game_test::readFrame(photos[0]["file"].get<std::string>());
    ASSERT_EQ(photo.w, screen.w);
    ASSERT_LE(photo.h, screen.h);

    // The photo is a band of the screen as the player saw it (the buttons
    // and the camera aside, which the sampled columns miss).
    const auto [offset, share] = game_test::bandOffset(screen, photo);
    EXPECT_GE(share, 0.97) << "the photo differs from the screen";
    const float pixelsPerPoint = screen.w / 768.0f;
    const float windowH = screen.h / pixelsPerPoint;
    const float top = windowH - offset / pixelsPerPoint, bottom = top - photo.h / pixelsPerPoint;

    // Framed on the character: all of it that the window holds from its top
    // down, with no more than a little room around it.
    const pe::Rect s = subjectBox(dump, *subject);
    EXPECT_GE(top, std::min(s.getMaxY(), windowH) - 2) << "the top of the character is cut off";
    // A footer over the character's lower edge stays out: the photo stops above it.
    float trayTop = 0;
    for (const Json& n : dump["nodes"])
        if (n["image"] == "futter_panel.png" && n["scale"].get<float>() != 0)
            trayTop = std::max(trayTop, n["box"][1].get<float>() + n["box"][3].get<float>());
    if (trayTop > s.getMinY()) EXPECT_GE(bottom, trayTop - 1) << "the photo holds the tray's edge";
    const float shownBottom = std::max({s.getMinY(), 0.0f, trayTop});
    const float shownHeight = std::min(s.getMaxY(), windowH) - shownBottom;
    EXPECT_LE(bottom, shownBottom + shownHeight / 4) << "the lower part of the character is cut off";
    EXPECT_LE(top - bottom, shownHeight + 2 * kRoom) << "the photo is mostly floor or wall";
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, PhotoFraming,
                         ::testing::Combine(::testing::Values(&kHandSpa, &kDressUp),
                                            ::testing::Values("768x1024", "1080x1920", "1080x2340", "1536x2048")),
                         [](const auto& info) {
                             std::string screen = std::get<1>(info.param);
                             return "scene" + std::to_string(std::get<0>(info.param)->scene) + "_" +
                                    screen.substr(0, screen.find('x')) + "x" + screen.substr(screen.find('x') + 1);
                         });

}  // namespace

// The camera button and its photo: the character and the backdrop without
// the buttons and panels, a new file for every photo, and a failed save that
// is one log line and a soft "no".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "overlays/CameraButton.h"
#include "overlays/Keepsake.h"
#include "overlays/Photo.h"
#include "support/FileSizeLimit.h"
#include "support/GameSession.h"
#include "support/ScreenFrame.h"

namespace game_test {
namespace {

constexpr int kGirlDressUp = 8;
constexpr float H = 1024;

class PhotoTest : public GameTest {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("pimbrella-photos-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        GameTest::TearDown();
        GameController::setClock({});
        std::filesystem::remove_all(dir_);
    }
    void enterWardrobe(bool render, std::filesystem::path photos) {
        pe::HeadlessOptions options;
        options.render = render;
        options.photos = std::move(photos);
        startGame(options);
        enterScene(kGirlDressUp);
    }
    void tapCamera() {
        game().tap(at(node("camera_btn.png")));
        game().wait(0.5);  // the flash is over
    }
    std::vector<std::string> photoFiles() {
        std::vector<std::string> files;
        for (const Json& e : events("photo")) files.push_back(e["file"]);
        return files;
    }
    int loggedCount(const std::string& part) {
        int n = 0;
        for (const Json& e : events("log")) n += e.value("text", "").find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool logged(const std::string& part) { return loggedCount(part) > 0; }
    std::filesystem::path photos() const { return dir_ / "photos"; }
    std::filesystem::path dir_;
};

// A design point (origin bottom left) as a pixel of a frame 768 points wide
// whose top row lies at `top`.
uint32_t pixel(const Frame& f, pe::Vec2 p, float top = H) {
    return f.at(static_cast<int>(p.x), static_cast<int>(top - p.y));
}

// The share of the pixels inside `r` (sampled every 4 points) that differ
// clearly between the photo (its top row at `photoTop`) and the screen.
double changedShare(const Frame& photo, float photoTop, const Frame& screen, pe::Rect r) {
    int changed = 0, all = 0;
    for (float x = r.getMinX() + 2; x < r.getMaxX() - 2; x += 4)
        for (float y = r.getMinY() + 2; y < r.getMaxY() - 2; y += 4, ++all)
            changed += channelDistance(pixel(photo, {x, y}, photoTop), pixel(screen, {x, y})) > 40 ? 1 : 0;
    return all ? static_cast<double>(changed) / all : 0;
}

// The share of clearly changed pixels between two pictures of one size.
double washedOutShare(const Frame& a, const Frame& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 7) changed += channelDistance(a.pixels[i], b.pixels[i]) > 40 ? 1 : 0;
    return a.pixels.empty() ? 0 : 7.0 * changed / a.pixels.size();
}

TEST_F(PhotoTest, ShowsTheCharacterAndTheBackdropWithoutButtonsOrPanels) {
    enterWardrobe(true, photos());
    Frame screen = shootFrame(game(), dir_, "screen");
    if (screen.pixels.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    Json character = node("GirlDress.png"), next = node("left_btn.png"), panel = node("mackup_psside_penal.png");
    Json categoryButton = node("cap_btn.png"), camera = node("camera_btn.png");

    game().clearEvents();
    tapCamera();
    std::vector<std::string> files = photoFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(files[0]).parent_path(), photos());
    EXPECT_EQ(sfxNames(), std::vector<std::string>{"shutter.mp3"});
    Frame picture = readFrame(files[0]);
    ASSERT_EQ(picture.w, screen.w);
    ASSERT_LT(picture.h, screen.h) << "framed on the character, not the whole window";
    const float top = H - static_cast<float>(bandOffset(screen, picture).first);
    const float bottom = top - static_cast<float>(picture.h);

    // The character as on screen (the shot before the tap: no flash in it).
    pe::Rect body = box(character);
    for (pe::Vec2 p : {at(character), pe::Vec2{body.getMidX(), body.getMaxY() - 120}})
        EXPECT_LE(channelDistance(pixel(picture, p, top), pixel(screen, p)), 12) << p.x << "," << p.y;
    // Where a button or a panel stands in the photo, it shows what lies behind it.
    auto inPhoto = [&](pe::Rect r) {
        float y0 = std::max(r.getMinY(), bottom), y1 = std::min(r.getMaxY(), top);
        return pe::Rect(r.getMinX(), y0, r.size.width, std::max(0.0f, y1 - y0));
    };
    for (const Json* left : {&next, &camera}) {
        ASSERT_GE(inPhoto(box(*left)).size.height, 12) << (*left)["image"];
        EXPECT_GT(changedShare(picture, top, screen, inPhoto(box(*left))), 0.2) << (*left)["image"];
    }
    // The category buttons stand on the footer, below the photo.
    EXPECT_LT(inPhoto(box(categoryButton)).size.height, 1);
    EXPECT_GT(changedShare(picture, top, screen, inPhoto(box(panel))), 0.05) << "the side panel and its thumbnails";
    // The platform is handed the file.
    std::vector<Json> host = events("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["call"], "savePhoto");
    EXPECT_EQ(host[0]["args"][0], files[0]);
}

// The shutter's flash whitens everything on the screen, the wardrobe's
// column (drawn above the scene's own nodes) included.
TEST_F(PhotoTest, TheFlashIsDrawnOverEverything) {
    enterWardrobe(true, photos());
    if (!game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    game().wait(5);  // the column has glided in
    const Json thumb = node("cap_thumb_1.png"), character = node("GirlDress.png");
    game().tap(at(node("camera_btn.png")));
    game().frames(1);
    const Frame flashed = shootFrame(game(), dir_, "flash");
    for (const Json* n : {&thumb, &character})
        EXPECT_LE(channelDistance(pixel(flashed, at(*n)), 0xffffffffu), 40) << (*n)["image"] << " is under the white";
}

// A child taps twice: the second tap, while the first photo's flash is on,
// takes no photo (it would be washed out); once the flash is over, one does,
// and it shows what the first one showed.
TEST_F(PhotoTest, ATapDuringTheFlashTakesNoPhoto) {
    enterWardrobe(true, photos());
    if (!game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    game().clearEvents();
    const pe::Vec2 camera = at(node("camera_btn.png"));
    game().tap(camera);
    game().wait(0.05);
    game().tap(camera);
    EXPECT_EQ(photoFiles().size(), 1u);
    EXPECT_EQ(sfxNames(), std::vector<std::string>{"shutter.mp3"});
    game().wait(0.5);
    tapCamera();
    std::vector<std::string> files = photoFiles();
    ASSERT_EQ(files.size(), 2u);
    Frame first = readFrame(files[0]), second = readFrame(files[1]);
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    EXPECT_LT(washedOutShare(first, second), 0.02);
}

// The flash whitens the whole screen; in calm mode it is a soft fade that
// never passes a fifth of white.
TEST_F(PhotoTest, CalmModeMakesTheFlashASoftFade) {
    enterWardrobe(true, photos());
    if (!game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        GameController::getInstance()->grownUps().setCalm(calm);
        game().tap(at(node("camera_btn.png")));
        int brightest = -1;
        for (int frame = 0; frame < 60; ++frame) {
            const Json shown = dump();
            for (const Json& n : shown["nodes"])
                if (n["kind"] == "layer" && n["z"] == CameraButton::kZ + 1) brightest = std::max(brightest, n["opacity"].get<int>());
            game().frames(1);
        }
        if (calm) {
            EXPECT_GT(brightest, 0) << "a fade still says a photo was taken";
            EXPECT_LE(brightest, CameraButton::kSoftFadeOpacity);
        } else {
            EXPECT_GT(brightest, 200);
        }
    }
}

TEST_F(PhotoTest, EveryPhotoIsANewFile) {
    const auto moment = std::chrono::system_clock::from_time_t(1'800'000'000);
    GameController::setClock([moment] { return moment; });
    enterWardrobe(true, photos());
    if (!game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    std::filesystem::create_directories(photos());
    // One already there, with the name the first photo of that second would
    // get, and a link with the second name that leads out of the folder.
    const std::filesystem::path earlier = photos() / photo::photoName(moment, 1);
    std::ofstream(earlier) << "an earlier photo";
    const std::filesystem::path link = photos() / photo::photoName(moment, 2), outside = dir_ / "outside.png";
    std::filesystem::create_symlink(outside, link);

    game().clearEvents();
    tapCamera();
    tapCamera();
    std::vector<std::string> files = photoFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    for (const std::string& f : files) {
        EXPECT_NE(f, earlier.string());
        EXPECT_NE(f, link.string());
    }
    EXPECT_FALSE(std::filesystem::exists(outside)) << "the link was followed";
    std::ifstream kept(earlier);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "an earlier photo");
}

TEST_F(PhotoTest, NamesCountOnWithinOneSecond) {
    const auto moment = std::chrono::system_clock::from_time_t(1'800'000'000);
    const std::filesystem::path first = photo::photoName(moment, 1);
    EXPECT_EQ(first.extension(), ".png");
    EXPECT_EQ(photo::photoName(moment, 2).stem(), first.stem().string() + "_2");
    EXPECT_EQ(photo::photoName(moment, 3).stem(), first.stem().string() + "_3");
    EXPECT_NE(photo::photoName(moment + std::chrono::seconds(1), 1).stem(), first.stem());
}

TEST_F(PhotoTest, AFailedSaveIsALogLineAndASoftNo) {
    struct Case {
        const char* name;
        bool render;
        bool folderIsAFile;
        bool diskFull;  // the write fails part of the way
        const char* logPart;
    };
    const Case cases[] = {
        {"the folder cannot be made", true, true, false, "photo: cannot make the folder"},
        {"nothing is drawn", false, false, false, "no picture taken"},
        {"the disk is full", true, false, true, "photo: cannot write"},
    };
    for (const Case& c : cases) {
        std::filesystem::path target = photos();
        if (c.folderIsAFile) {
            std::filesystem::create_directories(dir_);
            std::ofstream(dir_ / "a-file") << "x";
            target = dir_ / "a-file" / "photos";
        }
        enterWardrobe(c.render, target);
        if (c.render && !game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
        std::filesystem::create_directories(photos());
        game().clearEvents();
        {
            std::optional<test_support::FileSizeLimit> fullDisk;
            if (c.diskFull) fullDisk.emplace(2000);
            tapCamera();
        }
        EXPECT_TRUE(photoFiles().empty()) << c.name;
        EXPECT_EQ(sfxNames(), std::vector<std::string>{"no.mp3"}) << c.name;
        EXPECT_TRUE(events("host").empty()) << c.name << ": the host was handed a photo";
        EXPECT_EQ(loggedCount("photo"), 1) << c.name;
        EXPECT_TRUE(logged(c.logPart)) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(photos())) << c.name << ": a partial photo stayed";
        // The game goes on: a category button still answers.
        game().clearEvents();
        game().tap(at(node("hire_btn.png")));
        EXPECT_EQ(sfxNames(), std::vector<std::string>{"tap.wav"}) << c.name;
        GameTest::TearDown();
    }
}

// The running scene's sprite that shows the picture file `file`, if any.
const pe::Sprite* spriteOfFile(const pe::Node* n, const std::filesystem::path& file) {
    if (auto* s = dynamic_cast<const pe::Sprite*>(n); s && s->getTexture() && s->getTexture()->getPath() == file) return s;
    for (const pe::Node* c : n->getChildren())
        if (const pe::Sprite* s = spriteOfFile(c, file)) return s;
    return nullptr;
}

// After the shutter's flash, a framed copy of the photo just written shows in
// the middle, then flies shrinking into the bottom-right corner and is gone;
// in calm mode it stands still for that time. It is in no later photo.
TEST_F(PhotoTest, AFramedCopyOfThePhotoFliesIntoTheCorner) {
    enterWardrobe(true, photos());
    if (!game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        GameController::getInstance()->grownUps().setCalm(calm);
        game().clearEvents();
        game().tap(at(node("camera_btn.png")));
        ASSERT_EQ(photoFiles().size(), 1u);
        const pe::Sprite* picture = spriteOfFile(pe::Director::getInstance()->getRunningScene(), photoFiles()[0]);
        ASSERT_NE(picture, nullptr) << "a copy of the photo written";
        const pe::Node* copy = picture->getParent();
        EXPECT_FALSE(copy->isVisible()) << "not over the flash";
        game().wait(calm ? 2 * CameraButton::kSoftFadeSeconds + 0.05 : CameraButton::kFlashSeconds + 0.05);
        ASSERT_EQ(events("keepsake").size(), 1u);
        EXPECT_TRUE(copy->isVisible());
        const pe::Rect window = pe::Director::getInstance()->getWindowRect();
        const pe::Vec2 shownAt = copy->getPosition();
        const float shownScale = copy->getScaleX();
        EXPECT_NEAR(shownAt.x, window.getMidX(), 0.5f);
        EXPECT_NEAR(shownAt.y, window.getMidY(), 0.5f);
        game().wait(keepsake::kShowSeconds + keepsake::kFlySeconds / 2);
        if (calm) {
            EXPECT_EQ(copy->getPosition(), shownAt) << "still in calm mode";
        } else {
            EXPECT_GT(copy->getPositionX(), shownAt.x) << "towards the right";
            EXPECT_LT(copy->getPositionY(), shownAt.y) << "and the bottom";
            EXPECT_LT(copy->getScaleX(), shownScale) << "shrinking";
        }
        game().wait(keepsake::kFlySeconds / 2 + 0.1);
        ASSERT_EQ(events("keepsake").size(), 2u);
        EXPECT_EQ(events("keepsake")[1]["op"], "gone");
        EXPECT_EQ(spriteOfFile(pe::Director::getInstance()->getRunningScene(), photoFiles()[0]), nullptr) << "gone";
    }
    // A photo taken while a copy shows leaves the copy out.
    GameController::getInstance()->grownUps().setCalm(false);
    game().clearEvents();
    tapCamera();
    game().wait(0.3);  // the copy shows
    tapCamera();
    ASSERT_EQ(photoFiles().size(), 2u);
    Frame first = readFrame(photoFiles()[0]), second = readFrame(photoFiles()[1]);
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    EXPECT_LT(washedOutShare(first, second), 0.02);
}

}  // namespace
}  // namespace game_test

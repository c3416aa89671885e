// The camera button and its photo: the character and the backdrop without
// the buttons and panels, a new file for every photo, and a failed save that
// is one log line and a soft "no".
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "overlays/Photo.h"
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
    bool logged(const std::string& part) {
        for (const Json& e : events("log"))
            if (e.value("text", "").find(part) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path photos() const { return dir_ / "photos"; }
    std::filesystem::path dir_;
};

// A design point (origin bottom left) as a pixel of a 768 x 1024 frame.
uint32_t pixel(const Frame& f, pe::Vec2 p) { return f.at(static_cast<int>(p.x), static_cast<int>(H - p.y)); }

// The share of the pixels inside `r` (sampled every 4 points) that differ clearly.
double changedShare(const Frame& a, const Frame& b, pe::Rect r) {
    int changed = 0, all = 0;
    for (float x = r.getMinX() + 2; x < r.getMaxX() - 2; x += 4)
        for (float y = r.getMinY() + 2; y < r.getMaxY() - 2; y += 4, ++all)
            changed += channelDistance(pixel(a, {x, y}), pixel(b, {x, y})) > 40 ? 1 : 0;
    return all ? static_cast<double>(changed) / all : 0;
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
    ASSERT_EQ(picture.h, screen.h);

    // The character as on screen (the shot before the tap: no flash in it).
    pe::Rect body = box(character);
    for (pe::Vec2 p : {at(character), pe::Vec2{body.getMidX(), body.getMaxY() - 120}})
        EXPECT_LE(channelDistance(pixel(picture, p), pixel(screen, p)), 12) << p.x << "," << p.y;
    // Where a button or a panel stands, the photo shows what lies behind it.
    for (const Json* left : {&next, &categoryButton, &camera})
        EXPECT_GT(changedShare(picture, screen, box(*left)), 0.2) << (*left)["image"];
    EXPECT_GT(changedShare(picture, screen, box(panel)), 0.05) << "the side panel and its thumbnails";
    // The platform is handed the file.
    std::vector<Json> host = events("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["call"], "savePhoto");
    EXPECT_EQ(host[0]["args"][0], files[0]);
}

TEST_F(PhotoTest, EveryPhotoIsANewFile) {
    const auto moment = std::chrono::system_clock::from_time_t(1'800'000'000);
    GameController::setClock([moment] { return moment; });
    enterWardrobe(true, photos());
    if (!game().shot(dir_ / "probe.png")) GTEST_SKIP() << "no offscreen GL renderer on this machine";
    std::filesystem::create_directories(photos());
    // One already there, with the name the first photo of that second would get.
    const std::filesystem::path earlier = photo::freshName(photos(), moment);
    std::ofstream(earlier) << "an earlier photo";

    game().clearEvents();
    tapCamera();
    tapCamera();
    std::vector<std::string> files = photoFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    for (const std::string& f : files) EXPECT_NE(f, earlier.string());
    std::ifstream kept(earlier);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "an earlier photo");
}

TEST_F(PhotoTest, NamesCountOnWithinOneSecond) {
    const auto moment = std::chrono::system_clock::from_time_t(1'800'000'000);
    const std::filesystem::path first = photo::freshName(dir_, moment);
    EXPECT_EQ(first.extension(), ".png");
    std::ofstream(first) << "x";
    const std::filesystem::path second = photo::freshName(dir_, moment);
    EXPECT_EQ(second.stem(), first.stem().string() + "_2");
    std::ofstream(second) << "x";
    EXPECT_EQ(photo::freshName(dir_, moment).stem(), first.stem().string() + "_3");
    EXPECT_NE(photo::freshName(dir_, moment + std::chrono::seconds(1)).stem(), first.stem());
}

TEST_F(PhotoTest, AFailedSaveIsALogLineAndASoftNo) {
    struct Case {
        const char* name;
        bool render;
        bool folderIsAFile;
        const char* logPart;
    };
    const Case cases[] = {
        {"the folder cannot be made", true, true, "photo: cannot make the folder"},
        {"nothing is drawn", false, false, "no picture taken"},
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
        game().clearEvents();
        tapCamera();
        EXPECT_TRUE(photoFiles().empty()) << c.name;
        EXPECT_EQ(sfxNames(), std::vector<std::string>{"no.mp3"}) << c.name;
        EXPECT_TRUE(logged(c.logPart)) << c.name;
        // The game goes on: a category button still answers.
        game().clearEvents();
        game().tap(at(node("hire_btn.png")));
        EXPECT_EQ(sfxNames(), std::vector<std::string>{"tap.wav"}) << c.name;
        GameTest::TearDown();
    }
}

}  // namespace
}  // namespace game_test

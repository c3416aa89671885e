// A bounded folder of pictures (a browser's album): the newest are kept
// within both the count and the bytes, the oldest go first, the newest
// stays whatever it weighs, and a deleted picture tells the host.
#include "engine/host/Pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pimbrella-pictures-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        pe::setPictureRemovedHandler({});
        fs::remove_all(dir_);
    }
    void write(const std::string& name, size_t bytes) { std::ofstream(dir_ / name, std::ios::binary) << std::string(bytes, 'p'); }
    std::vector<std::string> beyond(pe::PictureBound bound) const {
        std::vector<std::string> names;
        for (const fs::path& p : pe::picturesBeyond(dir_, bound)) names.push_back(p.filename().string());
        return names;
    }
    fs::path dir_;
};

TEST_F(PicturesTest, TheOldestGoBeyondEitherBoundAndTheNewestAlwaysStays) {
    // Written out of order: the names, not the writes, say which is older.
    write("2027-01-02_10-00-00.png", 300);
    write("2027-01-01_09-00-00.png", 100);
    write("2027-01-02_10-00-00_2.png", 200);
    write("2027-01-03_08-00-00.png", 400);
    write("notes.txt", 5000);  // not a picture: never counted, never deleted
    fs::create_directory(dir_ / "folder.png");
    struct Case {
        pe::PictureBound bound;
        std::vector<std::string> beyond;
    };
    const Case cases[] = {
        {{10, 10000}, {}},
        {{4, 1000}, {}},  // exactly full
        {{3, 10000}, {"2027-01-01_09-00-00.png"}},
        {{2, 10000}, {"2027-01-01_09-00-00.png", "2027-01-02_10-00-00.png"}},
        {{10, 800}, {"2027-01-01_09-00-00.png", "2027-01-02_10-00-00.png"}},  // 400 + 200 fit, + 300 does not
        {{10, 50}, {"2027-01-01_09-00-00.png", "2027-01-02_10-00-00.png", "2027-01-02_10-00-00_2.png"}},
        {{0, 0}, {"2027-01-01_09-00-00.png", "2027-01-02_10-00-00.png", "2027-01-02_10-00-00_2.png"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beyond(c.bound), c.beyond) << c.bound.pictures << " pictures, " << c.bound.bytes << " bytes";
    EXPECT_TRUE(pe::picturesBeyond(dir_ / "none", {1, 1}).empty()) << "a folder not there has nothing beyond";
}

TEST_F(PicturesTest, ADeletedPictureTellsTheHostAndOneNotThereDoesNot) {
    int told = 0;
    pe::setPictureRemovedHandler([&told] { ++told; });
    write("a.png", 10);
    EXPECT_TRUE(pe::removePicture(dir_ / "a.png"));
    EXPECT_FALSE(fs::exists(dir_ / "a.png"));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(pe::removePicture(dir_ / "a.png"));
    EXPECT_EQ(told, 1);
}

}  // namespace

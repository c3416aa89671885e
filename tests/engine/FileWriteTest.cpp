// Whole-file writes: a new file never follows or replaces what lies at its
// name, a replacement keeps the old file until all of the new one is
// written, and a write that fails (a full disk) leaves nothing half-written.
#include "engine/io/FileWrite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;

// Longer than the 1000 byte limit used for the failing writes, so those cannot complete.
const std::vector<uint8_t> kBytes(4096, 'x');

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders; a
        // leftover folder under the same id is cleared first.
        dir_ = fs::temp_directory_path() / ("pimbrella-filewrite-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Gives an empty string for a file that cannot be opened.
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Everything in the folder, hidden temporary files included.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(dir_)) all.push_back(e.path().filename().string());
        // Directory iteration has no set order, so the names are sorted to compare with a fixed
        // list.
        std::sort(all.begin(), all.end());
        return all;
    }
    fs::path dir_;
};

TEST_F(FileWriteTest, ANewFileIsWrittenWholeAndNothingAtItsNameIsFollowedOrReplaced) {
    std::string error;
    ASSERT_EQ(pe::writeNewFile(dir_ / "a.png", kBytes, error), pe::NewFileResult::Written) << error;
    EXPECT_EQ(contents(dir_ / "a.png"), std::string(kBytes.begin(), kBytes.end()));

    // Lies beside the test folder and is removed first, so the link points at nothing. A write
    // that followed the link would create this file.
    const fs::path outside = dir_.string() + "-outside";
    fs::remove_all(outside);
    fs::create_symlink(outside, dir_ / "dangling.png");
    fs::create_directories(dir_ / "folder.png");
    std::ofstream(dir_ / "kept.png") << "kept";
    // The second write to a.png offers only 10 bytes, so replacing it would show as a size of 10
    // instead of 4096.
    for (const char* name : {"a.png", "dangling.png", "folder.png", "kept.png"})
        EXPECT_EQ(pe::writeNewFile(dir_ / name, {kBytes.data(), 10}, error), pe::NewFileResult::Exists) << name;
    EXPECT_FALSE(fs::exists(outside)) << "the link was followed";
    EXPECT_EQ(contents(dir_ / "kept.png"), "kept");
    EXPECT_EQ(fs::file_size(dir_ / "a.png"), kBytes.size());
}

TEST_F(FileWriteTest, AFailedWriteLeavesNothingHalfWritten) {
    std::ofstream(dir_ / "old.png") << "the old picture";
    {
        // The limit object lives only in this block, so the folder is checked after it has gone.
        test_support::FileSizeLimit fullDisk(1000);
        std::string error;
        EXPECT_EQ(pe::writeNewFile(dir_ / "new.png", kBytes, error), pe::NewFileResult::Failed);
        EXPECT_NE(error.find("new.png"), std::string::npos) << error;
        // Emptied so that the next check sees only what replaceFile reports.
        error.clear();
        EXPECT_FALSE(pe::replaceFile(dir_ / "old.png", kBytes, error));
        EXPECT_NE(error.find("old.png"), std::string::npos) << error;
    }
    EXPECT_EQ(names(), std::vector<std::string>{"old.png"}) << "a partial or temporary file stayed";
    EXPECT_EQ(contents(dir_ / "old.png"), "the old picture");
}

TEST_F(FileWriteTest, AReplacementGoesThroughLinksAndIntoDevicesAsTheyStand) {
    std::ofstream(dir_ / "target.png") << "old";
    fs::create_symlink(dir_ / "target.png", dir_ / "link.png");
    std::string error;
    ASSERT_TRUE(pe::replaceFile(dir_ / "link.png", kBytes, error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
    EXPECT_EQ(fs::file_size(dir_ / "target.png"), kBytes.size());
    // Replacing a name that does not exist yet creates the file.
    ASSERT_TRUE(pe::replaceFile(dir_ / "fresh.png", kBytes, error)) << error;
    EXPECT_EQ(names(), (std::vector<std::string>{"fresh.png", "link.png", "target.png"}));

    // The skip leaves the test here, after the checks on ordinary files and links have run. Writes
    // to this Linux device fail with ENOSPC, as on a full disk.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    fs::create_symlink("/dev/full", dir_ / "full.png");
    for (const fs::path& full : {fs::path("/dev/full"), dir_ / "full.png"}) {
        error.clear();
        EXPECT_FALSE(pe::replaceFile(full, kBytes, error)) << full;
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    }
    // Replacing by renaming a new file over the name would leave a regular file in place of the
    // device or the link.
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device was replaced";
    EXPECT_TRUE(fs::is_symlink(dir_ / "full.png"));
}

}  // namespace

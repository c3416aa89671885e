// The replay driver as the program runs it: a look picked on the title in
// two taps, an activity played in it, and the look still there after a
// relaunch on the same store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "engine/base/Log.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/host/Trace.h"
#include "overlays/Look.h"

namespace {

using Json = pe::trace::Object;
namespace fs = std::filesystem;

struct Replayed {
    int status = -1;
    std::vector<Json> dumps;
    std::vector<Json> looks;  // the "look" events
};

Replayed replay(const fs::path& dir, const std::string& name, const std::string& script) {
    fs::path file = dir / (name + ".script"), trace = dir / (name + ".jsonl");
    std::ofstream(file) << script;
    Replayed r;
    pe::setLogToStderr(false);
    r.status = pe::runReplayCommandLine({"--headless", "--script", file.string(), "--trace", trace.string(),
                                         "--store", (dir / "store.xml").string(), "--screen", "768x1024"},
                                        gameHeadlessHooks());
    pe::setLogToStderr(true);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        Json e = Json::parse(line);
        if (e["ev"] == "dump") r.dumps.push_back(e);
        if (e["ev"] == "look") r.looks.push_back(e);
    }
    return r;
}

class LookKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pimbrella-look-kept-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Looks::instance().reset();
    }
    fs::path dir_;
};

// The girl stands left on the title's picture; the picker's skin swatches lie
// in a row 440 points up, 90 apart about the middle: the seventh is cocoa.
constexpr const char* kPickAndPlay = R"(wait 2
down 320 520
up 320 520
frames 10
dump
down 609 440
up 609 440
frames 10
dump
key back
wait 1
route 3
wait 1
drag 200 500 560 500 30
drag 560 560 200 560 30
drag 200 620 560 620 30
wait 1
dump
)";

TEST_F(LookKeptTest, ALookPickedInTwoTapsIsKeptThroughAnActivityAndARelaunch) {
    Replayed first = replay(dir_, "first", kPickAndPlay);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(first.dumps.size(), 3u);
    EXPECT_EQ(first.dumps[0]["state"]["picker"]["child"], "girl");  // tap 1: the picker for the girl
    EXPECT_EQ(first.dumps[1]["state"]["look"]["girl"]["skin"], 6);   // tap 2: cocoa skin
    ASSERT_EQ(first.looks.size(), 1u);
    EXPECT_EQ(first.looks[0]["op"], "pick");
    const Json& played = first.dumps[2];
    EXPECT_EQ(played["n"], 3);
    EXPECT_FALSE(played["state"].contains("picker"));
    EXPECT_EQ(played["state"]["look"]["girl"]["skin"], 6);
    EXPECT_FALSE(played["state"]["look"].contains("boy"));

    Looks::instance().reset();
    Replayed second = replay(dir_, "second", "wait 2\nroute 3\nwait 1\ndump\n");
    ASSERT_EQ(second.status, 0);
    ASSERT_EQ(second.dumps.size(), 1u);
    EXPECT_EQ(second.dumps[0]["state"]["look"]["girl"], first.dumps[1]["state"]["look"]["girl"]);
    ASSERT_EQ(second.looks.size(), 1u);
    EXPECT_EQ(second.looks[0]["op"], "restore");
}

}  // namespace

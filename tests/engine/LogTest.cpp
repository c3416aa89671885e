/*
 * Checks what reaches log sinks and stderr: formatting, long lines, logging from within a sink,
 * and the stderr switch. Sinks and the switch are shared by the process, so each test undoes its
 * own changes.
 */
#include <unistd.h>

#include <cstdio>

#include "ServicesTestSupport.h"
#include "engine/base/Log.h"

using namespace pe;
using pe::test::LogCapture;

TEST(LogTest, SinksGetEachFormattedLineWithoutItsNewline) {
    LogCapture capture;
    std::vector<std::string> second;
    // Copies the line, since a string_view does not own its text.
    int id = addLogSink([&](std::string_view line) { second.emplace_back(line); });
    log("dis = %f", 2.5);
    log("locations are %f,%f\n", 1.0, 2.0);
    logTagged("main", "entry %d", 7);
    removeLogSink(id);
    log("after removal");

    EXPECT_EQ(capture.lines, (std::vector<std::string>{"dis = 2.500000", "locations are 1.000000,2.000000",
                                                       "entry 7", "after removal"}));
    EXPECT_EQ(second, (std::vector<std::string>{"dis = 2.500000", "locations are 1.000000,2.000000", "entry 7"}));
}

TEST(LogTest, LongLinesAreNotCut) {
    LogCapture capture;
    std::string big(5000, 'x');
    log("%s|", big.c_str());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], big + "|");
}

// A sink that logs (e.g. a trace writer reporting its own failure) must not
// recurse into itself.
TEST(LogTest, LoggingFromInsideASinkDoesNotRecurse) {
    LogCapture capture;
    int calls = 0;
    int id = addLogSink([&](std::string_view) {
        ++calls;
        // This line reaches no sink at all, so capture holds only "outer".
        log("from the sink");
    });
    log("outer");
    removeLogSink(id);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"outer"}));
}

// stderr gets "[tag] line" unless switched off; sinks get the line either way.
TEST(LogTest, StderrCopyCarriesTheTagAndCanBeSwitchedOff) {
    pe::test::TempDir dir;
    std::filesystem::path errFile = dir / "stderr.txt";
    // Flushed before the descriptor is swapped, here and again below, so that buffered text goes
    // to the right target.
    std::fflush(stderr);
    // Keeps the real stderr, to be put back before the file is read.
    int saved = dup(STDERR_FILENO);
    FILE* f = std::fopen(errFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    dup2(fileno(f), STDERR_FILENO);

    setLogToStderr(true);
    log("visible %d", 1);
    logTagged("main", "tagged");
    setLogToStderr(false);
    log("hidden");
    setLogToStderr(true);

    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(f);
    EXPECT_EQ(pe::test::readFile(errFile), "[pe] visible 1\n[main] tagged\n");
}

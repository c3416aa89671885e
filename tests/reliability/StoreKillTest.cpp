// The store against a phone killing the app: a child process streams store
// writes and is killed with SIGKILL at a random moment, 500 times over one
// store file. After every kill the file must open cleanly (nothing kept
// aside as damaged) and every key must read the value of its last finished
// write, or, for the one write under way, that write's new value; no
// temporary file of a killed write outlives the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/io/Store.h"

namespace {

constexpr int kKills = 500;

// Keys the game uses and two that need encoding; every write rewrites the
// whole file, so all of them are at risk on every write.
const std::string kKeys[] = {"gameCounter", "isSFXEnable", "isBGMEnable", "isVibrateEnable",
                             "hair",        "dress",       "tab\tkey",    "lastDay"};
constexpr std::uint64_t kKeyCount = std::size(kKeys);

const std::string& keyOf(std::uint64_t step) { return kKeys[step % kKeyCount]; }

// Each write's value tells its step; lengths run from nothing to tens of
// kilobytes, and some values need the encoded form.
std::string valueOf(std::uint64_t step) {
    std::string v = "step " + std::to_string(step) + ":";
    switch (step % 5) {
        case 0: return "";
        case 1: return v;
        case 2: return v + std::string(static_cast<size_t>(step * 7919 % 20000), 'x');
        case 3: return v + "\r\n\x01 ctrl " + std::string(static_cast<size_t>(step % 3000), '\t');
        default: return v + " <markup & \"quotes\"> " + std::string(static_cast<size_t>(step % 500), ' ');
    }
}

// Written by the child around each write, read by the parent after the kill.
struct Progress {
    std::atomic<std::uint64_t> begun;     // the step whose write has started
    std::atomic<std::uint64_t> finished;  // the last step whose write returned
};

[[noreturn]] void streamWrites(const std::filesystem::path& file, std::uint64_t firstStep, Progress* progress) {
    pe::setLogToStderr(false);
    pe::KeyValueStore store(file);
    for (std::uint64_t step = firstStep;; ++step) {
        progress->begun = step;
        store.setString(keyOf(step), valueOf(step));
        store.flush();  // the end of the frame that made the write
        progress->finished = step;
    }
}

struct KillFigures {
    int kills = 0;
    int duringAWrite = 0;   // a write had begun and not returned
    int newValueKept = 0;   // ... and the file held its new value
    std::uint64_t writesFinished = 0;
};

}  // namespace

TEST(StoreDurability, EveryKeyKeepsItsOldOrNewValueThroughSigkill) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pimbrella-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "UserDefault.xml";

    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);

    std::map<std::string, std::string> expected;  // what every finished write left
    std::mt19937_64 rng(20240601);
    std::uint64_t next = 1;
    KillFigures figures;
    pe::setLogToStderr(false);
    std::vector<std::string> logLines;
    int sink = pe::addLogSink([&](std::string_view line) { logLines.emplace_back(line); });

    for (int round = 0; round < kKills; ++round) {
        progress->begun = progress->finished = next - 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) streamWrites(file, next, progress);

        // Mostly in the middle of the stream, now and then while the child
        // still starts and reads the file.
        if (std::bernoulli_distribution(0.8)(rng)) {
            std::uint64_t until = next + std::uniform_int_distribution<std::uint64_t>(0, 4)(rng);
            while (progress->begun.load() < until) std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;
        ++figures.kills;

        const std::uint64_t begun = progress->begun, finished = progress->finished;
        ASSERT_TRUE(finished == begun || finished + 1 == begun) << "round " << round;
        for (std::uint64_t s = next; s <= finished; ++s) expected[keyOf(s)] = valueOf(s);
        figures.writesFinished += finished + 1 - next;

        logLines.clear();
        pe::KeyValueStore store(file);
        ASSERT_TRUE(logLines.empty()) << "round " << round << ": " << logLines.front();
        ASSERT_FALSE(std::filesystem::exists(dir / "UserDefault.xml.corrupt")) << "round " << round;
        // The temporary file of a write the kill cut short is gone again.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            files += entry.is_regular_file() && entry.path().extension() != ".lock" ? 1 : 0;
        ASSERT_LE(files, 1u) << "round " << round << ": a temporary file was left behind";

        bool inFlight = begun != finished;
        if (inFlight) {
            ++figures.duringAWrite;
            const std::string& key = keyOf(begun);
            std::optional<std::string> now = store.get(key);
            bool kept = now == valueOf(begun);
            auto old = expected.find(key);
            bool keptOld = old == expected.end() ? !now.has_value() : now == old->second;
            ASSERT_TRUE(kept || keptOld) << "round " << round << ": key " << key
                                         << " reads neither its old nor its new value";
            if (kept) {
                expected[key] = valueOf(begun);
                ++figures.newValueKept;
            }
        }
        for (const auto& [key, value] : expected)
            ASSERT_EQ(store.get(key), value) << "round " << round << ": key " << key;
        ASSERT_EQ(store.size(), expected.size()) << "round " << round;
        next = begun + 1;
    }
    pe::removeLogSink(sink);
    pe::setLogToStderr(true);
    munmap(progress, sizeof(Progress));
    std::filesystem::remove_all(dir);

    std::cout << "store kills: " << figures.kills << ", " << figures.duringAWrite << " during a write ("
              << figures.newValueKept << " of them had already renamed the new file in), "
              << figures.writesFinished << " writes finished in all\n";
    // Most kills must land inside a write, or the test proves little.
    EXPECT_GT(figures.duringAWrite, kKills / 2);
}

// A clean process-wide state for the application-core tests: a store in a
// temporary folder, a recording audio engine, a fixed clock, a fresh
// director and controller, and the trace, log lines and opened URLs
// collected for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Trace.h"
#include "engine/io/Store.h"

namespace appcore_test {

// A local time at noon (no daylight-saving edge nearby).
inline std::chrono::system_clock::time_point localNoon(int year, int month1to12, int day) {
    // The C calendar counts years from 1900 and months from 0, so 15 June 2026 becomes 126, 5 and
    // 15.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month1to12 - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A negative value lets mktime work out whether daylight-saving time applies on that date.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class AppCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old director and controller go first, before the store, clock and audio engine are
        // replaced, so the test begins without state left by an earlier one.
        pe::Director::reset();
        GameController::resetInstance();
        // The process id keeps test runs side by side apart, and the test name separates tests
        // within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("appcore-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        pe::setUserStoreFile(dir_ / "store.xml");
        auto recording = std::make_unique<pe::RecordingAudio>();
        // The pointer is taken before ownership moves to the engine slot. It stays usable until
        // TearDown installs a null engine.
        audio_ = recording.get();
        pe::setAudioEngine(std::move(recording));
        setToday(2026, 6, 15);
        // The trace, log and URL callbacks capture this fixture, so TearDown has to detach them
        // before the object goes away.
        pe::trace::setSink([this](const pe::trace::Object& o) { events.push_back(o); });
        pe::setLogToStderr(false);
        logSink_ = pe::addLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        pe::setOpenUrlHandler([this](std::string_view url) {
            openedUrls.emplace_back(url);
            // Reports the URL as handled, so a test collects the address and no browser is
            // started.
            return true;
        });
    }

    void TearDown() override {
        GameController::resetInstance();
        pe::Director::reset();
        pe::setOpenUrlHandler({});
        pe::removeLogSink(logSink_);
        pe::setLogToStderr(true);
        pe::trace::setSink({});
        pe::setAudioEngine(nullptr);
        GameController::setClock({});
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void setToday(int year, int month1to12, int day) {
        auto t = localNoon(year, month1to12, day);
        // The time is captured by value, so the clock stands still until the next call.
        GameController::setClock([t] { return t; });
    }

    // The marker tells a key that was never written from one stored as an empty text.
    std::string stored(const char* key) { return pe::userStore().getString(key, "<absent>"); }
    void store(const char* key, const std::string& text) { pe::userStore().setString(key, text); }
    const std::vector<pe::AudioCall>& audioCalls() const { return audio_->calls(); }

    std::vector<pe::trace::Object> eventsOf(std::string_view ev) const {
        std::vector<pe::trace::Object> out;
        // Keeps the order in which the events arrived, so callers may index the result.
        for (const auto& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    bool logged(std::string_view part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    const std::filesystem::path& tempDir() const { return dir_; }

    std::vector<pe::trace::Object> events;
    std::vector<std::string> logLines;
    std::vector<std::string> openedUrls;

private:
    std::filesystem::path dir_;
    pe::RecordingAudio* audio_ = nullptr;
    int logSink_ = -1;
};

}  // namespace appcore_test

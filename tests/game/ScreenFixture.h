// Launching the game on a store prepared beforehand, as a returning player
// would find it, for the front-end screen tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/io/Store.h"
#include "support/GameSession.h"

namespace game_test {

class ScreenTest : public GameTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("pimbrella-screens-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        GameTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path storeFile() const { return dir_ / "UserDefault.xml"; }

    // Writes raw texts into the store file before the next launch.
    void preset(const std::map<std::string, std::string>& values) {
        pe::KeyValueStore store(storeFile());
        for (const auto& [key, text] : values) store.setString(key, text);
    }
    static std::map<std::string, std::string> switches(bool effects, bool music) {
        return {{"isSFXEnable", effects ? "isSFXEnabletrue" : "isSFXEnablefalse"},
                {"isBGMEnable", music ? "isBGMEnabletrue" : "isBGMEnablefalse"}};
    }

    // Starts the game on the test's store file (the splash runs first).
    pe::HeadlessSession& launch() {
        pe::HeadlessOptions options;
        options.store = storeFile();
        return startGame(options);
    }
    // Launches and waits until the splash has handed over and the fade is done.
    pe::HeadlessSession& launchToMainScreen() {
        launch();
        game().wait(1.0 + 0.5 + 0.2);
        return game();
    }

    // Every node of a fresh dump (kept by value: a range-for over a member of
    // a temporary would read freed memory).
    Json allNodes() { return dump()["nodes"]; }

    std::string stored(const std::string& key) { return game().stored(key, "<absent>"); }

private:
    std::filesystem::path dir_;
};

}  // namespace game_test

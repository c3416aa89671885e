// A play fixture drawn with GL: the game started rendering, its case's scene
// entered, and a folder of its own for the frames the test takes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ScreenFrame.h"

namespace game_test {

template <class Play, class Case>
class PlayedOnScreen : public Play, public ::testing::WithParamInterface<const Case*> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("pimbrella-on-screen-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        pe::HeadlessOptions options;
        options.render = true;
        this->startGame(options);
        this->enter(*this->GetParam());
    }
    void TearDown() override {
        Play::TearDown();
        std::filesystem::remove_all(dir_);
    }
    Frame shoot(const std::string& name) { return shootFrame(this->game(), dir_, name); }
    std::filesystem::path dir_;
};

}  // namespace game_test

// The game run headless for tests: a fresh store, the platform's start-up,
// touches and frames, and helpers to read dumps and the trace.
//
//   class GirlBackSpaTest : public game_test::GameTest {};
//   TEST_F(GirlBackSpaTest, SoapPick) {
//       enterScene(4);
//       auto soap = node("backspa_spa_soap_move.png");
//       game().down(at(soap)); ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/Headless.h"

namespace game_test {

using Json = pe::trace::Object;

class GameTest : public ::testing::Test {
protected:
    void TearDown() override { session_.reset(); }

    // Starts the game as the platform would (splash first). Options such as
    // a store file or the screen size may be given.
    pe::HeadlessSession& startGame(pe::HeadlessOptions options = {});
    // Starts the game (if not started), routes to scene `n` and lets its
    // set-up and any fade finish.
    pe::HeadlessSession& enterScene(int n, double settleSeconds = 0.6);
    pe::HeadlessSession& game() { return *session_; }
    bool started() const { return session_ != nullptr; }

    // A fresh dump of the running scene.
    Json dump() { return game().dump(); }
    // The nth node (in scene-graph order) showing `image`; fails the test when absent.
    Json node(std::string_view image, int nth = 0);
    std::optional<Json> findNode(std::string_view image, int nth = 0);
    std::vector<Json> nodes(std::string_view image);
    Json state() { return dump()["state"]; }

    // The centre of a dumped node's box.
    static pe::Vec2 at(const Json& node);
    static pe::Rect box(const Json& node);

    // Trace events of one kind since the last clearEvents().
    std::vector<Json> events(std::string_view ev) { return game().eventsOf(ev); }
    std::vector<std::string> sfxNames();
    std::vector<int> routedScenes();

private:
    std::unique_ptr<pe::HeadlessSession> session_;
};

}  // namespace game_test

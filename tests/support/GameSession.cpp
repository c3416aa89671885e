/*
 * Drives one headless game session per test and turns its dumps and trace events into plain
 * values. Starting a game replaces the session, and entering a scene starts one only if none
 * exists, so a test that needs its own options must start the game first. Node lookups take a
 * fresh dump on each call, so a node kept by a test does not follow later movement.
 */
#include "support/GameSession.h"

#include "app/GameHooks.h"

namespace game_test {

pe::HeadlessSession& GameTest::startGame(pe::HeadlessOptions options) {
    options.echoLogToStderr = false;
    // The old session is destroyed first; assignment alone would build the new one while the old
    // still lived.
    session_.reset();
    session_ = std::make_unique<pe::HeadlessSession>(options, gameHeadlessHooks());
    session_->start();
    return *session_;
}

pe::HeadlessSession& GameTest::enterScene(int n, double settleSeconds) {
    if (!session_) startGame();
    session_->route(n);
    session_->wait(settleSeconds);
    return *session_;
}

std::optional<Json> GameTest::findNode(std::string_view image, int nth) {
    Json d = dump();
    for (const Json& n : d["nodes"]) {
        // The count drops only on a matching image: with nth = 1 the first match lowers it to 0
        // and the second is returned.
        if (n["image"].is_string() && n["image"].get<std::string>() == image && nth-- == 0) return n;
    }
    return std::nullopt;
}

Json GameTest::node(std::string_view image, int nth) {
    std::optional<Json> n = findNode(image, nth);
    if (!n) {
        ADD_FAILURE() << "no node #" << nth << " showing " << image;
        // The failure doesn't stop the test, and box() turns this empty object into a default
        // Rect.
        return Json::object();
    }
    return *n;
}

std::vector<Json> GameTest::nodes(std::string_view image) {
    std::vector<Json> out;
    Json d = dump();
    for (const Json& n : d["nodes"])
        if (n["image"].is_string() && n["image"].get<std::string>() == image) out.push_back(n);
    return out;
}

pe::Rect GameTest::box(const Json& node) {
    if (!node.contains("box")) return {};
    const Json& b = node["box"];
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

pe::Vec2 GameTest::at(const Json& node) {
    pe::Rect r = box(node);
    return {r.getMidX(), r.getMidY()};
}

std::vector<std::string> GameTest::sfxNames() {
    std::vector<std::string> out;
    for (const Json& e : events("sfx")) out.push_back(e["name"].get<std::string>());
    return out;
}

std::vector<int> GameTest::routedScenes() {
    std::vector<int> out;
    for (const Json& e : events("scene")) out.push_back(e["n"].get<int>());
    return out;
}

}  // namespace game_test

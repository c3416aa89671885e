// The held tool belongs to the finger that took it up, in every care scene:
// a second finger (a resting palm, the other hand) neither moves it nor puts
// it back, and a cancelled touch of the holding finger puts it home exactly
// as lifting that finger does.
#include <string>
#include <vector>

#include "autoplay/Activities.h"
#include "spa/SpaScene.h"
#include "support/GameSession.h"

namespace game_test {
namespace {

constexpr int kSecond = 1;  // the second finger's touch id
const pe::Vec2 kWorkSpot{384, 560};
const pe::Vec2 kPalmDown{120, 420}, kPalmMoved{160, 380};

std::vector<int> careScenes() {
    std::vector<int> out;
    for (const autoplay::ActivitySpec& a : autoplay::activityChain())
        if (!a.wardrobe()) out.push_back(a.scene);
    return out;
}

class HeldTool : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // Enters the scene, waits for its first tool and takes it up with the
    // first finger, at the work spot.
    void holdFirstTool() {
        enterScene(GetParam());
        game().wait(3);
        const char* pick = autoplay::activityOfScene(GetParam())->phases.front().pick;
        game().down(at(node(pick)));
        ASSERT_NE(state()["activeTool"], spa::kNoTool) << "picked by touching " << pick;
        game().move(kWorkSpot);
        game().frames(1);
    }
    // The sprites whose box holds the work spot, and where they stand: the
    // held tool among them (some tools ride a little off the finger).
    std::vector<std::string> atWorkSpot() {
        std::vector<std::string> out;
        const Json d = dump();
        for (const Json& n : d["nodes"])
            if (n["kind"] == "sprite" && box(n).containsPoint(kWorkSpot) && !n["image"].is_null())
                out.push_back(n["image"].get<std::string>() + " at " + n["x"].dump() + "," + n["y"].dump());
        return out;
    }
};

TEST_P(HeldTool, ASecondFingerNeitherMovesNorReleasesIt) {
    holdFirstTool();
    const int tool = state()["activeTool"].get<int>();
    const std::vector<std::string> held = atWorkSpot();
    ASSERT_FALSE(held.empty()) << "the tool follows the finger";

    game().down(kPalmDown, kSecond);
    game().move(kPalmMoved, kSecond);
    game().frames(2);
    EXPECT_EQ(atWorkSpot(), held) << "the tool stays with its finger";
    game().up(kPalmMoved, kSecond);
    game().frames(2);
    EXPECT_EQ(state()["activeTool"], tool) << "lifting the other finger keeps the tool held";
    EXPECT_EQ(atWorkSpot(), held);

    // The holding finger still drives it, and lifting it lets go.
    game().move(kWorkSpot + pe::Vec2{0, 1});
    game().move(kWorkSpot);
    EXPECT_EQ(atWorkSpot(), held);
    game().up(kWorkSpot);
    EXPECT_EQ(state()["activeTool"], spa::kNoTool);
}

// A touch cancelled mid-drag (the app sent to the background, the system
// taking the finger) ends as a release: the same scene afterwards.
TEST_P(HeldTool, ACancelledTouchPutsTheToolHomeAsALiftDoes) {
    holdFirstTool();
    game().up(kWorkSpot);
    game().wait(0.5);
    const Json released = dump()["nodes"];
    TearDown();

    holdFirstTool();
    game().cancel(kWorkSpot);
    EXPECT_EQ(state()["activeTool"], spa::kNoTool);
    game().wait(0.5);
    EXPECT_EQ(dump()["nodes"], released);
}

// The first finger down without a tool, a second one takes the tool up: the
// tool is the second finger's, and the first one's moves leave it alone.
TEST_P(HeldTool, TheFingerThatTookItUpHoldsIt) {
    enterScene(GetParam());
    game().wait(3);
    game().down(kPalmDown);
    const char* pick = autoplay::activityOfScene(GetParam())->phases.front().pick;
    game().down(at(node(pick)), kSecond);
    ASSERT_NE(state()["activeTool"], spa::kNoTool);
    game().move(kWorkSpot, kSecond);
    const std::vector<std::string> held = atWorkSpot();
    ASSERT_FALSE(held.empty());
    game().move(kPalmMoved);
    game().up(kPalmMoved);
    EXPECT_NE(state()["activeTool"], spa::kNoTool);
    EXPECT_EQ(atWorkSpot(), held);
    game().up(kWorkSpot, kSecond);
    EXPECT_EQ(state()["activeTool"], spa::kNoTool);
}

INSTANTIATE_TEST_SUITE_P(CareScenes, HeldTool, ::testing::ValuesIn(careScenes()),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
}  // namespace game_test

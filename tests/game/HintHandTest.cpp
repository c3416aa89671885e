// Help for a child who is stuck, in every activity of the chain: 6 s without
// a touch and a hand shows what to do (in a care scene the tool on offer
// rubbed over the body, in a wardrobe a tap on the pulsing category), once
// more 12 s after that, then no more; a touch takes it away and the wait
// starts again. The hand is no node: the dump does not change while it shows.
#include <string>
#include <vector>

#include "autoplay/Activities.h"
#include "overlays/HintHand.h"
#include "support/GameSession.h"

namespace game_test {
namespace {

std::vector<int> chainScenes() {
    std::vector<int> out;
    for (const autoplay::ActivitySpec& a : autoplay::activityChain()) out.push_back(a.scene);
    return out;
}

class HintHandTest : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    bool wardrobe() const { return autoplay::activityOfScene(GetParam())->wardrobe(); }
    // Game seconds of the hint events of `op` since the last clearEvents.
    std::vector<double> times(const std::string& op) {
        std::vector<double> out;
        for (const Json& e : events("hint"))
            if (e["op"] == op) out.push_back(e["t"].get<double>());
        return out;
    }
};

TEST_P(HintHandTest, ShowsTwiceForAChildWhoDoesNothingAndGoesAtTheFirstTouch) {
    startGame();
    game().wait(2);
    game().clearEvents();
    game().route(GetParam());
    const double start = game().time();
    game().wait(5.9);
    EXPECT_TRUE(events("hint").empty()) << "no help before 6 s";
    const size_t nodes = dump()["nodes"].size();
    game().wait(0.2);
    ASSERT_EQ(times("show").size(), 1u) << "the hand shows after 6 s";
    EXPECT_NEAR(times("show")[0] - start, hint::kFirstWait, 0.05);
    EXPECT_EQ(dump()["nodes"].size(), nodes) << "the hand is no node";
    const Json shown = events("hint").back();
    if (wardrobe()) {
        // A tap on the category button that pulses (the first one, on arrival).
        bool onAButton = false;
        const Json d = dump();
        for (const Json& n : d["nodes"])
            if (n["kind"] == "button" && n["x"].get<float>() == shown["x"].get<float>() &&
                n["y"].get<float>() == shown["y"].get<float>())
                onAButton = true;
        EXPECT_TRUE(onAButton) << "the hand taps a category button";
    } else {
        EXPECT_GT(shown["y"].get<float>(), 300) << "the hand works on the body, above the footer";
    }

    game().wait(hint::kGestureSeconds + hint::kSecondWait + 0.1);
    ASSERT_EQ(times("show").size(), 2u) << "once more after 12 s";
    EXPECT_NEAR(times("show")[1] - times("hide")[0], hint::kSecondWait, 0.05);
    game().wait(1);
    game().tap({200, 560});  // on nothing that answers
    game().wait(hint::kFirstWait - 0.1);
    EXPECT_EQ(times("show").size(), 2u) << "the wait starts again after a touch";
    game().wait(0.2);
    EXPECT_EQ(times("show").size(), 3u);
    game().tap({200, 560});
    EXPECT_EQ(times("hide").size(), 3u) << "the first touch takes the hand away";
}

INSTANTIATE_TEST_SUITE_P(Chain, HintHandTest, ::testing::ValuesIn(chainScenes()),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
}  // namespace game_test

// Help for a child who is stuck, in every activity of the chain: 6 s without
// a touch and a hand shows what to do (in a care scene the tool on offer
// rubbed over the body, in a wardrobe a tap on the pulsing category), once
// more 12 s after that, then no more; a touch takes it away and the wait
// starts again. The hand is no node: the dump does not change while it shows.
#include <cmath>
#include <string>
#include <vector>

#include "BackSpaPlay.h"
#include "FaceSpaPlay.h"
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

// Where a phase works on one spot, the hand goes there: a pimple left, a hair
// left, a free slot for a stone, the basket for a placed stone, a piece of
// beard. `spot`: the picture of the nodes one of which it aims at.
struct SpotCase {
    const char* name;
    int phase;
    const char* spot;
};

// The hand's target now: a touch on nothing that answers (the hand may have
// shown during the play's waits), then the wait for it.
pe::Vec2 waitForTheHand(pe::HeadlessSession& game) {
    game.tap({20, 400});
    game.clearEvents();
    game.wait(hint::kFirstWait + 0.1);
    for (const Json& e : game.eventsOf("hint"))
        if (e["op"] == "show") return {e["x"].get<float>(), e["y"].get<float>()};
    ADD_FAILURE() << "no hand shown";
    return {};
}

// Some node showing `image` stands at `p`.
bool aNodeOfAt(const Json& dump, const char* image, pe::Vec2 p) {
    for (const Json& n : dump["nodes"])
        if (n["image"] == image && std::abs(n["x"].get<float>() - p.x) < 0.01f && std::abs(n["y"].get<float>() - p.y) < 0.01f)
            return true;
    return false;
}

class BackSpaHint : public BackSpaPlay, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(BackSpaHint, TheHandAimsAtTheSpotThePhaseWorks) {
    enter(kGirlBack);
    playUntil(GetParam().phase);
    const pe::Vec2 to = waitForTheHand(game());
    EXPECT_TRUE(aNodeOfAt(dump(), GetParam().spot, to)) << "the hand shows " << to.x << ", " << to.y;
}

INSTANTIATE_TEST_SUITE_P(Phases, BackSpaHint,
                         ::testing::Values(SpotCase{"pimples", 4, "facespa_pimple_1.png"},
                                           SpotCase{"placing_stones", 5, "CloseNormal1.png"},
                                           SpotCase{"taking_stones_off", 6, "CloseNormal1.png"}),
                         [](const auto& info) { return info.param.name; });

class FaceSpaHint : public FaceSpaPlay, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(FaceSpaHint, TheHandAimsAtTheSpotThePhaseWorks) {
    enter(kGirlFace);
    playUntil(GetParam().phase);
    const pe::Vec2 to = waitForTheHand(game());
    EXPECT_TRUE(aNodeOfAt(dump(), GetParam().spot, to)) << "the hand shows " << to.x << ", " << to.y;
}

INSTANTIATE_TEST_SUITE_P(Phases, FaceSpaHint,
                         ::testing::Values(SpotCase{"pimples", 4, "facespa_pimple_1.png"},
                                           SpotCase{"eyebrows", 5, "eyebrows_1.png"}),
                         [](const auto& info) { return info.param.name; });

class SalonHint : public GameTest {};

TEST_F(SalonHint, TheHandAimsTheTrimmerAtAPieceOfBeard) {
    enterScene(10);
    const pe::Vec2 to = waitForTheHand(game());
    bool onAPiece = false;
    for (int i = 1; i <= 6; ++i) onAPiece |= aNodeOfAt(dump(), ("Beard_Shave_cut" + std::to_string(i) + ".png").c_str(), to);
    EXPECT_TRUE(onAPiece) << "the hand shows " << to.x << ", " << to.y;
}

}  // namespace
}  // namespace game_test

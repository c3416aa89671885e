// A tap in the title's open sky blows a bubble that swells with its sound
// and bursts; a tap on anything that answers a tap of its own (a child, a
// jester, the play sprite, a label) or on the meadow blows none. Bubbles are
// no nodes; calm mode stills them and the effects switch silences them.
#include <map>
#include <string>
#include <vector>

#include "ScreenFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "overlays/SkyBubbles.h"
#include "overlays/Sounds.h"
#include "screens/MainScreen.h"

namespace game_test {
namespace {

struct TapCase {
    const char* name;
    const char* picture;  // tapped across its box's middle (null: at `at`)
    pe::Vec2 at;          // of the 768 x 1024 screen
    bool blows;
    float up = 0.5f;      // how far up the picture, a share of its height
};

const TapCase kTaps[] = {
    {"open_sky_right", nullptr, {640, 820}, true},
    {"open_sky_left", nullptr, {60, 520}, true},
    {"over_the_title", "name.png", {}, true},
    {"a_child", "girl-&-boy.png", {}, false},
    {"a_jester_in_the_sky", "joker_1.png", {}, false, 0.85f},
    {"the_play_sprite", nullptr, {150, 250}, false},
    {"the_privacy_label", nullptr, {703, 1004}, false},
    {"the_meadow", nullptr, {600, 200}, false},
};

class SkyBubbles : public ScreenTest {
protected:
    void startOnTitle(const std::map<std::string, std::string>& stored = {}) {
        preset(stored);
        launchToMainScreen();
        game().clearEvents();
    }
    const MainScreen& title() {
        return *dynamic_cast<const MainScreen*>(pe::Director::getInstance()->getRunningScene());
    }
    std::vector<Json> bubbleSounds() {
        std::vector<Json> out;
        for (const Json& e : events("feel"))
            if (e["name"] == sounds::kBubble) out.push_back(e);
        return out;
    }
};

class Taps : public SkyBubbles, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, BlowABubbleOnlyInTheOpenSky) {
    startOnTitle();
    const TapCase& c = GetParam();
    pe::Vec2 p = c.at;
    if (c.picture) {
        const pe::Rect b = box(node(c.picture));
        p = {b.getMidX(), b.getMinY() + b.size.height * c.up};
    }
    const size_t nodes = dump()["nodes"].size();
    game().tap(p);
    const std::vector<Json> blown = events("bubble");
    EXPECT_EQ(blown.size(), c.blows ? 1u : 0u);
    EXPECT_EQ(bubbleSounds().size(), c.blows ? 1u : 0u);
    if (!c.blows) return;
    EXPECT_FLOAT_EQ(blown[0]["x"].get<float>(), p.x);
    EXPECT_FLOAT_EQ(blown[0]["y"].get<float>(), p.y);
    EXPECT_EQ(title().skyBubbles().inTheAir(), 1);
    EXPECT_EQ(dump()["nodes"].size(), nodes) << "a bubble is no node";
    EXPECT_TRUE(routedScenes().empty());
}

INSTANTIATE_TEST_SUITE_P(OnTheTitle, Taps, ::testing::ValuesIn(kTaps), [](const auto& info) { return info.param.name; });

// Swells, bursts, is gone; a drumming finger keeps no more than a few in the air.
TEST_F(SkyBubbles, SwellBurstAndGo) {
    startOnTitle();
    game().tap({640, 820});
    const pe::Sprite* first = title().skyBubbles().showing().at(0);
    const float blownAt = first->getScaleX();
    game().frames(5);
    EXPECT_EQ(title().skyBubbles().showing().at(0), first);
    EXPECT_GT(first->getScaleX(), blownAt) << "the bubble swells";
    game().wait(bubbles::kSwellSeconds);
    const pe::Sprite* burst = title().skyBubbles().showing().at(0);
    EXPECT_NE(burst, first) << "then bursts";
    EXPECT_LT(burst->getOpacity(), 255);
    game().wait(bubbles::kBurstSeconds);
    EXPECT_EQ(title().skyBubbles().inTheAir(), 0) << "and is gone";

    for (int i = 0; i < bubbles::kMostAtOnce + 3; ++i) game().tap({600.0f - 20 * i, 820});
    EXPECT_EQ(title().skyBubbles().inTheAir(), bubbles::kMostAtOnce);
    EXPECT_EQ(events("bubble").size(), static_cast<size_t>(1 + bubbles::kMostAtOnce));
}

TEST_F(SkyBubbles, CalmModeStillsThemAndTheEffectsSwitchSilencesThem) {
    startOnTitle({{"calmMode", "calmModetrue"}, {"isSFXEnable", "isSFXEnablefalse"}});
    game().tap({640, 820});
    ASSERT_EQ(events("bubble").size(), 1u);
    EXPECT_TRUE(bubbleSounds().empty());
    const pe::Sprite* b = title().skyBubbles().showing().at(0);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1);
    game().frames(5);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1) << "no swelling";
    game().wait(bubbles::kSwellSeconds);
    EXPECT_FLOAT_EQ(title().skyBubbles().showing().at(0)->getScaleX(), 1) << "a burst that does not grow";
}

}  // namespace
}  // namespace game_test

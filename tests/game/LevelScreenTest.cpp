// The activity strip: the chain's entries in order, acting only when the
// finger is lifted on one, a drag that scrolls without starting anything,
// and home.
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "app/ActivityChain.h"

namespace game_test {
namespace {

constexpr float W = 768, H = 1024;

class LevelScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        launchToMainScreen();
        game().route(2);
        game().frames(2);
        game().clearEvents();
    }
    std::vector<Json> buttons() {
        std::vector<Json> out;
        for (const Json& n : allNodes())
            if (n["kind"] == "button") out.push_back(n);
        return out;
    }
    Json entry(int tag) {
        for (const Json& b : buttons())
            if (b["tag"] == tag) return b;
        ADD_FAILURE() << "no entry " << tag;
        return Json::object();
    }
    // Event kinds of the sounds and scene changes, in order ("sfx tap.wav", "scene 4").
    std::vector<std::string> soundsAndRoutes() {
        std::vector<std::string> out;
        for (const Json& e : game().events()) {
            if (e["ev"] == "sfx") out.push_back("sfx " + e["name"].get<std::string>());
            if (e["ev"] == "scene") out.push_back("scene " + std::to_string(e["n"].get<int>()));
        }
        return out;
    }
};

TEST_F(LevelScreenTest, StripHoldsTheChainsEntriesLeftToRight) {
    ASSERT_EQ(dump()["scene"], "LevelScreen");
    std::vector<std::string> pictures;
    for (const activities::Activity& a : activities::chain()) pictures.push_back(activities::stripPicture(a));
    std::vector<Json> b = buttons();
    ASSERT_EQ(b.size(), pictures.size());
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i]["image"], pictures[i]) << i;
        EXPECT_EQ(b[i]["tag"], static_cast<int>(i));
        if (i > 0) {
            EXPECT_NEAR(box(b[i]).getMinX() - box(b[i - 1]).getMaxX(), 50, 0.01) << i;
        }
    }
    EXPECT_NEAR(box(b[0]).getMinX(), 30, 0.01);  // the strip starts at its left end
    Json list;
    for (const Json& n : allNodes())
        if (n["kind"] == "list") list = n;
    EXPECT_EQ(box(list), (pe::Rect{0, H / 2 - 230, W, 602}));
}

struct EntryCase {
    int tag, scene;
};
class LevelEntryTest : public LevelScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelEntryTest, LiftingTheFingerStartsTheActivity) {
    const EntryCase c = GetParam();
    pe::Vec2 p = at(entry(c.tag));
    game().down(p);
    game().frames(3);
    EXPECT_TRUE(soundsAndRoutes().empty()) << "acted before the finger was lifted";
    game().up(p);
    EXPECT_EQ(soundsAndRoutes(), (std::vector<std::string>{"sfx tap.wav", "scene " + std::to_string(c.scene)}));
}

// The back spa comes first on the strip, the face spa second.
INSTANTIATE_TEST_SUITE_P(FirstEntries, LevelEntryTest,
                         ::testing::Values(EntryCase{0, 4}, EntryCase{1, 3}),
                         [](const auto& info) {
                             return "Entry" + std::to_string(info.param.tag) + "Scene" + std::to_string(info.param.scene);
                         });

TEST_F(LevelScreenTest, DraggingTheStripStartsNothing) {
    pe::Vec2 from = at(entry(1));
    game().drag(from, from - pe::Vec2{300, 0}, 10);
    game().wait(1);
    EXPECT_TRUE(soundsAndRoutes().empty());
    EXPECT_LT(box(entry(0)).getMinX(), 30 - 100) << "the strip did not scroll";
    // A drag that comes back to where it started is still a drag.
    from = at(entry(2));
    game().down(from);
    game().frames(1);
    game().move(from - pe::Vec2{80, 0});
    game().frames(1);
    game().move(from);
    game().frames(1);
    game().up(from);
    EXPECT_TRUE(soundsAndRoutes().empty());
}

TEST_F(LevelScreenTest, HomeLeadsBackToTheMainScreen) {
    Json home = node("home_btn.png");
    EXPECT_EQ(home["kind"], "item");
    EXPECT_EQ(home["x"], 100);
    EXPECT_EQ(home["y"], H - 80);
    game().tap(at(home));
    EXPECT_EQ(soundsAndRoutes(), (std::vector<std::string>{"sfx tap.wav", "scene 1"}));
    game().wait(0.7);
    EXPECT_EQ(dump()["scene"], "MainScreen");
}

}  // namespace
}  // namespace game_test

#include "WardrobeTest.h"

namespace game_test {
namespace {

constexpr int kGirlDressUp = 8;
// The order is the category number: dress is fourth here, so it is category 3 in the state and the
// fourth entry of pulses().
const char* const kButtons[] = {"cap_btn.png", "hire_btn.png", "shoes_btn.png", "dress_btn.png", "necklace_btn.png"};

class Girl_DressUpTest : public WardrobeTest {
protected:
    // Running actions on each category button, in category order.
    std::vector<int> pulses() {
        std::vector<int> out;
        for (const char* b : kButtons) out.push_back(node(b)["actions"].get<int>());
        return out;
    }
};

TEST_F(Girl_DressUpTest, ChosenDressIsStoredAndWornOnTheNextVisit) {
    enterWardrobe(kGirlDressUp);
    chooseCategory("dress");
    // Without this, store writes made before the choice would count towards the single write
    // expected below.
    game().clearEvents();
    chooseThumbnail("dress", 7);

    EXPECT_EQ(game().stored("dress"), "7");
    const auto writes = events("store");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["key"], "dress");
    EXPECT_EQ(writes[0]["value"], "7");

    // A new scene, built from the store alone.
    enterScene(kGirlDressUp);
    EXPECT_EQ(wornImage("dress"), "dress_7.png");
    EXPECT_TRUE(findNode("dress_7.png"));
    // No cap was chosen, so the first one is worn.
    EXPECT_EQ(wornImage("cap"), "cap_1.png");
}

TEST_F(Girl_DressUpTest, ItemFliesFromTheThumbnailToItsPlaceAndVanishes) {
    enterWardrobe(kGirlDressUp);
    ASSERT_TRUE(revealThumbnail("cap_thumb_4.png"));
    const Json thumb = node("cap_thumb_4.png");
    game().tap(at(thumb));
    game().frames(1);

    // The flying item is the second sprite showing the new picture (the worn
    // one still shows cap_1.png).
    // Scale and way travelled grow together from the thumbnail to the cap's place.
    const pe::Vec2 from{thumb["x"].get<float>(), thumb["y"].get<float>()};
    // The cap's place is (374, 973): 10 left of the window's middle and 461 above it.
    const pe::Vec2 to{768 / 2 - 10, 1024 / 2 + 461};
    Json flying = node("cap_4.png");
    // The scale doubles as the share of the way covered: at 0.1 the item must be a tenth of the
    // way from the thumbnail to the cap's place.
    const float share = flying["scale"].get<float>();
    EXPECT_EQ(flying["z"], 10);
    EXPECT_GT(share, 0.0f);
    EXPECT_LT(share, 0.2f);
    EXPECT_NEAR(flying["x"].get<float>(), from.x + (to.x - from.x) * share, 1.0f);
    EXPECT_NEAR(flying["y"].get<float>(), from.y + (to.y - from.y) * share, 1.0f);

    game().wait(wardrobe::kFlightSeconds + 0.05);
    // By now the worn cap shows the same picture, so index 1 is needed to reach the flown item.
    flying = node("cap_4.png", 1);
    EXPECT_FLOAT_EQ(flying["scale"].get<float>(), 0.0f);
    EXPECT_FLOAT_EQ(flying["x"].get<float>(), to.x);
    EXPECT_FLOAT_EQ(flying["y"].get<float>(), to.y);
    EXPECT_EQ(wornImage("cap"), "cap_4.png");
}

TEST_F(Girl_DressUpTest, CategoryReleaseMovesThePulseAndReloadsTheColumn) {
    enterWardrobe(kGirlDressUp);
    EXPECT_EQ(pulses(), (std::vector<int>{1, 0, 0, 0, 0}));
    chooseThumbnail("cap", 3);

    game().clearEvents();
    chooseCategory("dress");
    EXPECT_EQ(sfxNames(), std::vector<std::string>{"tap.wav"});
    EXPECT_EQ(pulses(), (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(state()["category"], 3);
    // Cap item 3 was chosen and the index counts from zero, hence 2.
    EXPECT_EQ(state()["chosen"], 2) << "a category change keeps the chosen index";
    for (int item = 1; item <= 10; ++item) EXPECT_TRUE(findNode(thumbnail("dress", item))) << item;
    EXPECT_FALSE(findNode(thumbnail("cap", 1)));
}

// However the touch on a category button ends without a release on it, every
// pulse stops and none starts.
TEST_F(Girl_DressUpTest, TouchThatDoesNotEndOnACategoryStopsEveryPulse) {
    struct Case {
        const char* what;
        void (*finish)(pe::HeadlessSession&, pe::Vec2 on);
    };
    const Case cases[] = {
        {"cancelled", [](pe::HeadlessSession& s, pe::Vec2 on) { s.cancel(on); }},
        {"slid off", [](pe::HeadlessSession& s, pe::Vec2 on) {
             s.move(on + pe::Vec2{0, 150});
             s.up(on + pe::Vec2{0, 150});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterWardrobe(kGirlDressUp);
        game().clearEvents();
        const pe::Vec2 on = at(node("hire_btn.png"));
        game().down(on);
        EXPECT_EQ(pulses(), (std::vector<int>{0, 0, 0, 0, 0})) << "the press alone stops the pulse";
        c.finish(game(), on);
        // Half a second gives a pulse that restarts late the time to show up.
        game().wait(0.5);
        EXPECT_EQ(pulses(), (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_EQ(state()["category"], 0);
        EXPECT_TRUE(sfxNames().empty());
    }
}

// A stored item that does not exist showed her in her underwear; it is
// worn as the first item, with one log line, and the scene goes on.
TEST_F(Girl_DressUpTest, StoredItemOutsideTheRangeIsWornAsTheFirstAndTheSceneGoesOn) {
    for (const char* text : {"0", "11", "-3", "dress"}) {
        SCOPED_TRACE(text);
        startGame();
        game().setStored("dress", text);
        enterWardrobe(kGirlDressUp);
        EXPECT_EQ(wornImage("dress"), "dress_1.png");
        EXPECT_EQ(wornImage("cap"), "cap_1.png");
        size_t lines = 0;
        for (const Json& e : events("log")) lines += e["text"].get<std::string>().find("dress holds") != std::string::npos;
        EXPECT_EQ(lines, 1u);

        chooseCategory("dress");
        chooseThumbnail("dress", 2);
        EXPECT_EQ(wornImage("dress"), "dress_2.png");
        EXPECT_EQ(game().stored("dress"), "2");
    }
}

}  // namespace
}  // namespace game_test

// The children's looks: their stored text, kept over a launch, a damaged one
// falling back to the pack's look alone, and what the dump and trace show.
#include <string>

#include "ScreenFixture.h"
#include "overlays/Look.h"
#include "overlays/LookArt.h"

namespace game_test {
namespace {

// Looks is a single object shared by the whole process, so a look chosen in one test would still
// be worn in the next. The reset runs after the base teardown. The plain TEST cases below use no
// fixture because they only convert text or compare tables and never launch the game.
class LookTest : public ScreenTest {
protected:
    void TearDown() override {
        ScreenTest::TearDown();
        Looks::instance().reset();
    }
};

TEST(LookTextTest, EveryLookReadsBackAsItWasWritten) {
    for (int skin = 0; skin < static_cast<int>(kSkinTones.size()); ++skin)
        for (int hair = 0; hair < static_cast<int>(kHairStyles.size()); ++hair) {
            // Each skin meets each hair style, while the other fields are derived from the two so
            // that they vary too: skin 3 with style 1 gets hair colour 4, no glasses and hearing
            // aids.
            Look look{skin, hair, (skin + hair) % static_cast<int>(kHairColours.size()), skin % 2 == 0, hair % 2 == 1};
            EXPECT_EQ(decodeLook(encodeLook(look)), look) << encodeLook(look);
        }
    // The round trip above would still pass if writer and reader changed together. This literal
    // pins the stored text itself, which saves on players' devices depend on.
    EXPECT_EQ(encodeLook({3, *hairStyleIndex("puffs"), 2, true, false}),
              "skin=3 hair=puffs hairColour=2 glasses=1 hearingAids=0");
    // Reading goes by field name: the same five fields in reverse order give the same look.
    EXPECT_EQ(decodeLook("hearingAids=1 glasses=0 hairColour=5 hair=locs skin=7"),
              (Look{7, *hairStyleIndex("locs"), 5, false, true}));
}

TEST(LookTextTest, TheDefaultLookIsThePacksOwn) {
    // The pack's colours come from its generator: a redrawn child whose
    // colours left the swatches would recolour at the default look.
    for (Child c : kChildren) {
        EXPECT_EQ(kSkinTones[defaultLook(c).skin].colour, lookArt(c).skin) << childName(c);
        EXPECT_EQ(kHairColours[defaultLook(c).hairColour].colour, lookArt(c).hair) << childName(c);
        // An empty answer means the picture is drawn as it is. The question is asked of the looks
        // now held, so this holds only while both children wear their defaults.
        EXPECT_TRUE(Looks::instance().recolourFor(lookArt(c).pictures.front().name).empty());
    }
}

TEST(LookTextTest, ANearLookIsNoLook) {
    const char* broken[] = {
        "",
        "skin=3 hair=puffs hairColour=2 glasses=1",                            // a field missing
        "skin=3 hair=puffs hairColour=2 glasses=1 hearingAids=0 skin=4",       // one twice
        "skin=8 hair=puffs hairColour=2 glasses=1 hearingAids=0",              // out of range
        "skin=-1 hair=puffs hairColour=2 glasses=1 hearingAids=0",
        "skin=3 hair=mohawk hairColour=2 glasses=1 hearingAids=0",             // no such style
        "skin=3 hair=puffs hairColour=7 glasses=1 hearingAids=0",
        "skin=3 hair=puffs hairColour=2 glasses=yes hearingAids=0",
        "skin=3x hair=puffs hairColour=2 glasses=1 hearingAids=0",
        "skin=3 hair=puffs hairColour=2 glasses=1 hearingAids=0 hat=1",        // something else
        "skin:3 hair=puffs hairColour=2 glasses=1 hearingAids=0",
    };
    // One bad field rejects the whole text; no half-filled look comes back.
    for (const char* text : broken) EXPECT_EQ(decodeLook(text), std::nullopt) << text;
}

TEST_F(LookTest, TheDefaultLookWritesTracesAndShowsNothing) {
    launchToMainScreen();
    EXPECT_EQ(stored("lookGirl"), "<absent>");
    EXPECT_EQ(stored("lookBoy"), "<absent>");
    EXPECT_TRUE(events("look").empty());
    EXPECT_FALSE(state().contains("look"));
}

TEST_F(LookTest, AStoredLookIsRestoredAtLaunchShownAndTraced) {
    // The store has to be filled before the launch, since that is when looks are read.
    preset({{"lookBoy", "skin=6 hair=locs hairColour=0 glasses=1 hearingAids=1"}});
    launchToMainScreen();
    Json look = {{"skin", 6}, {"hair", "locs"}, {"hairColour", 0}, {"glasses", true}, {"hearingAids", true}};
    // The girl still wears her default, so the dump has no entry for her at all.
    EXPECT_EQ(state()["look"], Json({{"boy", look}}));
    auto traced = events("look");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["child"], "boy");
    EXPECT_EQ(traced[0]["op"], "restore");
    EXPECT_EQ(traced[0]["look"], look);
    EXPECT_EQ(Looks::instance().of(Child::Girl), defaultLook(Child::Girl));
}

TEST_F(LookTest, ADamagedLookFallsBackAloneWithOneLogLine) {
    // The girl's text is both out of range and short of three fields; the boy's is valid and must
    // survive beside it.
    preset({{"lookGirl", "skin=99 hair=puffs"},
            {"lookBoy", "skin=0 hair=curly hairColour=5 glasses=0 hearingAids=0"},
            {"dress", "4"}});
    launchToMainScreen();
    EXPECT_EQ(Looks::instance().of(Child::Girl), defaultLook(Child::Girl));
    EXPECT_EQ(Looks::instance().of(Child::Boy), (Look{0, *hairStyleIndex("curly"), 5, false, false}));
    int lines = 0;
    // Other log lines are expected at launch, so only those naming the damaged key are counted.
    for (const Json& e : events("log"))
        if (e["text"].get<std::string>().find("lookGirl") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    // Nothing else is lost: the text stays for a later build to read, the other keys as they were.
    EXPECT_EQ(stored("lookGirl"), "skin=99 hair=puffs");
    EXPECT_EQ(stored("dress"), "4");
}

TEST_F(LookTest, AChosenLookIsStoredAndKeptOverARelaunch) {
    launchToMainScreen();
    Look look{4, *hairStyleIndex("braids"), 3, false, true};
    Looks::instance().choose(Child::Girl, look, "pick");
    EXPECT_EQ(stored("lookGirl"), encodeLook(look));
    // This empties the look held in memory but not the stored text, so the look seen after the
    // second launch can only have come from the store.
    Looks::instance().reset();
    launchToMainScreen();
    EXPECT_EQ(Looks::instance().of(Child::Girl), look);
}

}  // namespace
}  // namespace game_test

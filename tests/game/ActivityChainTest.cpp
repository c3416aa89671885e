// The activity chain that the router, the scenes, the strip and the autoplay
// read: the game's own rows pass its check, and each way a row can be wrong
// is stopped with a message naming the row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ActivityChain.h"
#include "app/ChainCommands.h"
#include "app/SceneRegistry.h"
#include "engine/core/Scene.h"
#include "engine/host/Trace.h"

namespace {

using activities::Activity;
using activities::kNone;

pe::Scene* someScene(const scenes::SceneRow&) { return nullptr; }
pe::Scene* otherScene(const scenes::SceneRow&) { return nullptr; }
autoplay::Play somePlay() { return {}; }
std::vector<scenes::StoredChoice> lipsAndEyes() { return {{"lips", 10}, {"eyes", 10}}; }

bool inPack(std::string_view file) {
    return std::filesystem::exists(std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets" / file);
}

TEST(ActivityChainTest, TheGameChainPassesItsCheckWithThePack) {
    EXPECT_EQ(activities::checkChain(activities::chain(), inPack), std::vector<std::string>{});
    EXPECT_EQ(scenes::lastScene(), scenes::kLevel + activities::activityCount());
}

TEST(ActivityChainTest, EveryRowsSceneIsMadeByItsFactoryForItsOwnNumber) {
    for (const Activity& a : activities::chain()) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(activities::activityOf(a.scene), &a);
        EXPECT_EQ(scenes::sceneFactory(a.scene), a.making.make);
        EXPECT_EQ(scenes::sceneRow(a.scene).number, a.scene);
    }
    EXPECT_EQ(activities::activityOf(scenes::kLevel), nullptr);
    EXPECT_EQ(scenes::sceneFactory(scenes::lastScene() + 1), nullptr);
}

// The wardrobes' choices are stored under the keys they have always had, in
// the order the splash brings them in.
TEST(ActivityChainTest, TheWardrobesKeepTheirStoredKeys) {
    const std::vector<std::string> thirteen = {
        "mackup_psearing", "mackup_pseye", "mackup_pseyelashes", "mackup_pslips", "mackup_pscheekglow",
        "cap", "hire", "shoes", "dress", "necklace", "hair", "pent", "t_shirt",
    };
    std::vector<std::string> keys;
    for (const scenes::StoredChoice& c : activities::allStoredChoices()) {
        keys.push_back(c.key);
        EXPECT_EQ(c.count, 10) << c.key;
    }
    ASSERT_GE(keys.size(), thirteen.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(thirteen.size())), thirteen);
}

// A row that names no key prefix stores under keys of its own, so a wardrobe
// that shows another's items keeps its own choices.
TEST(ActivityChainTest, ARowWithoutAKeyPrefixHasKeysOfItsOwn) {
    const Activity shared{"boy lips", 3, {&someScene, &somePlay, &lipsAndEyes}, "BOY-LIPS"};
    const Activity bare{"girl lips", 4, {&otherScene, &somePlay, &lipsAndEyes}, "GIRL-LIPS", activities::kBareNames};
    std::vector<std::string> keys;
    for (const scenes::StoredChoice& c : activities::allStoredChoices(std::vector<Activity>{shared, bare}))
        keys.push_back(c.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"BOY-LIPS.lips", "BOY-LIPS.eyes", "lips", "eyes"}));
    EXPECT_EQ(activities::rowOf(shared).key("lips"), "BOY-LIPS.lips");
}

// What the tools are told of the chain (`pimbrella --list-activities`) is the chain.
TEST(ActivityChainTest, TheToolsAreToldEveryRowWithItsKeys) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(runListActivitiesCommandLine(), 0);
    const pe::trace::Object listed = pe::trace::Object::parse(testing::internal::GetCapturedStdout());
    const auto rows = activities::chain();
    ASSERT_EQ(listed.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(listed[i]["name"], rows[i].name);
        EXPECT_EQ(listed[i]["scene"], rows[i].scene);
        EXPECT_EQ(listed[i]["strip"], rows[i].strip);
        std::vector<std::string> keys;
        for (const scenes::StoredChoice& c : activities::storedChoices(rows[i])) keys.push_back(c.key);
        EXPECT_EQ(listed[i]["keys"].get<std::vector<std::string>>(), keys);
    }
}

// The ten activities of the strip, in its order; further ones follow them.
TEST(ActivityChainTest, TheTenActivitiesComeFirstInTheStripsOrder) {
    using namespace scenes;
    const std::vector<int> ten = {kGirlBackSpa, kGirlFaceSpa, kGirlHandSpa, kGirlLegSpa, kGirlMakeUp,
                                  kGirlDressUp, kBoyBackSpa,  kBoySaloon,   kBoyFaceSpa, kBoyDressUp};
    std::vector<int> rows;
    for (const Activity& a : activities::chain()) rows.push_back(a.scene);
    ASSERT_GE(rows.size(), ten.size());
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + static_cast<long>(ten.size())), ten);
}

// Each scene is handed the row the router holds for it: the strip, and the
// rows before and after its own.
TEST(ActivityChainTest, NavigationLeadsToTheStripAndAlongTheChain) {
    auto target = [](int scene, activities::NavTag tag) {
        return activities::navigationTarget(scenes::sceneRow(scene), tag);
    };
    const auto rows = activities::chain();
    EXPECT_EQ(target(scenes::kGirlBackSpa, activities::kNavActivities), scenes::kLevel);
    EXPECT_EQ(target(scenes::kGirlBackSpa, activities::kNavPrevious), kNone);
    EXPECT_EQ(target(scenes::kGirlBackSpa, activities::kNavNext), scenes::kGirlFaceSpa);
    EXPECT_EQ(target(scenes::kGirlFaceSpa, activities::kNavPrevious), scenes::kGirlBackSpa);
    EXPECT_EQ(target(scenes::kGirlDressUp, activities::kNavNext), scenes::kBoyBackSpa);
    EXPECT_EQ(target(rows.back().scene, activities::kNavNext), kNone);
    EXPECT_EQ(target(rows.back().scene, activities::kNavPrevious), rows[rows.size() - 2].scene);
    EXPECT_EQ(target(scenes::kMain, activities::kNavNext), kNone);
}

// Each broken chain below is one of the two good rows {a, b} with one fault.
TEST(ActivityChainTest, EachFaultIsReportedByRow) {
    const activities::Making good{&someScene, &somePlay};
    const Activity a{"first", 3, good, "A"};
    const Activity b{"second", 4, {&otherScene, &somePlay}, "B"};
    auto hasPicture = [](std::string_view f) { return f != "MISSING.png"; };
    struct Case {
        const char* fault;
        std::vector<Activity> rows;
        std::vector<std::string> messages;
    } cases[] = {
        {"none", {a, b}, {}},
        {"no factory",
         {a, {"second", 4, {nullptr, &somePlay}, "B"}},
         {"activity chain, row 2 \"second\": has no scene factory, so scene 4 opens nothing"}},
        {"no play",
         {a, {"second", 4, {&otherScene, nullptr}, "B"}},
         {"activity chain, row 2 \"second\": has no play, so the autoplay cannot play it"}},
        {"a number taken twice",
         {a, {"second", 3, {&otherScene, &somePlay}, "B"}},
         {"activity chain, row 2 \"second\": scene 3 is already row 1 \"first\"'s"}},
        {"a factory in two rows",
         {a, {"second", 4, good, "B"}},
         {"activity chain, row 2 \"second\": its factory already makes row 1 \"first\"'s scene, so the strip "
          "would offer one activity twice"}},
        {"a number past the end",
         {a, {"second", 5, {&otherScene, &somePlay}, "B"}},
         {"activity chain, row 2 \"second\": scene 5 lies outside 3..4, the numbers of 2 activities one after "
          "another"}},
        {"a key two rows store",
         {{"first", 3, {&someScene, &somePlay, &lipsAndEyes}, "A", "x."},
          {"second", 4, {&otherScene, &somePlay, &lipsAndEyes}, "B", "x."}},
         {"activity chain, row 2 \"second\": stores its choice under \"x.lips\", as row 1 \"first\" does, so each "
          "would overwrite the other's",
          "activity chain, row 2 \"second\": stores its choice under \"x.eyes\", as row 1 \"first\" does, so each "
          "would overwrite the other's"}},
        {"one items' names under keys of their own",
         {{"first", 3, {&someScene, &somePlay, &lipsAndEyes}, "A"}, {"second", 4, {&otherScene, &somePlay, &lipsAndEyes}, "B"}},
         {}},
        {"a missing picture",
         {a, {"second", 4, {&otherScene, &somePlay}, "MISSING"}},
         {"activity chain, row 2 \"second\": its strip picture \"MISSING.png\" is not among the assets"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(activities::checkChain(c.rows, hasPicture), c.messages) << c.fault;
}

// A row the game cannot be built from stops start-up with its message.
TEST(ActivityChainDeathTest, AtStartABrokenRowStopsTheProgramWithItsMessage) {
    const Activity noFactory[] = {{"first", 3, {&someScene, &somePlay}, "A"}, {"second", 4, {nullptr, &somePlay}, "B"}};
    EXPECT_DEATH(activities::checkChainAtStart(noFactory), "row 2 \"second\": has no scene factory");
    const Activity sharedKey[] = {{"first", 3, {&someScene, &somePlay, &lipsAndEyes}, "A", "x."},
                                  {"second", 4, {&otherScene, &somePlay, &lipsAndEyes}, "B", "x."}};
    EXPECT_DEATH(activities::checkChainAtStart(sharedKey), "row 2 \"second\": stores its choice under \"x.lips\"");
}

// A row without a play keeps the game playable: only the autoplay refuses.
TEST(ActivityChainTest, ARowWithoutAPlayStopsOnlyTheAutoplay) {
    const Activity rows[] = {{"first", 3, {&someScene, &somePlay}, "A"}, {"second", 4, {&otherScene, nullptr}, "B"}};
    activities::checkChainAtStart(rows);  // returns: the game starts
    EXPECT_EQ(activities::autoplayProblems(rows),
              std::vector<std::string>{"activity chain, row 2 \"second\": has no play, so the autoplay cannot play it"});
    EXPECT_EQ(activities::autoplayProblems(), std::vector<std::string>{});
}

}  // namespace

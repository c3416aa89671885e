// What every wardrobe of the activity chain shares: it dresses the character
// in every category by touches, remembers it under its own keys, times the
// praise voice and navigates.
#include "WardrobeTest.h"
#include "app/ActivityChain.h"
#include "app/Voices.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace game_test {
namespace {

// A wardrobe of the chain: a row that stores choices.
struct SceneCase {
    int scene;
    std::string name;                     // the row's
    std::vector<std::string> categories;  // the scene's own names
    std::vector<std::string> keys;        // their store keys, from the row
    std::string keyOf(const std::string& category) const {
        const auto at = std::find(categories.begin(), categories.end(), category);
        return keys.at(static_cast<size_t>(at - categories.begin()));
    }
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// "girl make-up" -> "girlmakeup": a row's name as a test's.
std::string testName(const std::string& name) {
    std::string out;
    for (char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    return out;
}

std::vector<SceneCase> wardrobeCases() {
    std::vector<SceneCase> cases;
    for (const activities::Activity& a : activities::chain()) {
        if (!a.making.choices) continue;
        SceneCase c{a.scene, a.name, {}, {}};
        for (const scenes::StoredChoice& own : a.making.choices()) c.categories.push_back(own.key);
        for (const scenes::StoredChoice& stored : activities::storedChoices(a)) c.keys.push_back(stored.key);
        cases.push_back(std::move(c));
    }
    return cases;
}
const std::vector<SceneCase> kScenes = wardrobeCases();

// The wardrobe running now.
const wardrobe::WardrobeScene* runningWardrobe() {
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (pe::Node* child : scene->getChildren())
        if (auto* w = dynamic_cast<const wardrobe::WardrobeScene*>(child)) return w;
    return nullptr;
}

const std::set<std::string> kPraiseVoices(std::begin(::kPraiseVoices), std::end(::kPraiseVoices));

class WardrobeScenes : public WardrobeTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(WardrobeScenes, FreshInstallWearsItemOneInEveryCategory) {
    const SceneCase& c = GetParam();
    enterWardrobe(c.scene);
    const Json d = dump();
    ASSERT_NE(runningWardrobe(), nullptr);
    EXPECT_EQ(runningWardrobe()->sceneNumber(), c.scene);
    EXPECT_EQ(d["state"]["category"], 0);
    EXPECT_EQ(d["state"]["chosen"], 0);
    for (const std::string& name : c.categories) {
        EXPECT_EQ(wornImage(name), worn(name, 1));
        EXPECT_TRUE(findNode(worn(name, 1))) << "no sprite shows " << worn(name, 1);
        EXPECT_EQ(game().stored(c.keyOf(name)), "1");
    }
    // The column shows the first category's thumbnails, the first at the top.
    const pe::Rect first = box(node(thumbnail(c.categories[0], 1)));
    EXPECT_NEAR(first.getMaxY(), listBox().getMaxY(), 1.0f);
}

TEST_P(WardrobeScenes, DressesEveryCategoryByTouchAndShowsItAgainOnReturn) {
    const SceneCase& c = GetParam();
    enterWardrobe(c.scene);
    for (size_t k = 0; k < c.categories.size(); ++k) {
        const std::string& name = c.categories[k];
        const int item = static_cast<int>(k) + 2;
        chooseCategory(name);
        EXPECT_EQ(state()["category"], static_cast<int>(k));
        chooseThumbnail(name, item);
        EXPECT_EQ(wornImage(name), worn(name, item));
        EXPECT_EQ(game().stored(c.keyOf(name)), std::to_string(item));
    }

    tapImage("setting_btn.png");
    game().wait(0.1);
    ASSERT_EQ(dump()["scene"], "LevelScreen");
    enterScene(c.scene);
    for (size_t k = 0; k < c.categories.size(); ++k) {
        const std::string& name = c.categories[k];
        EXPECT_EQ(wornImage(name), worn(name, static_cast<int>(k) + 2));
        EXPECT_TRUE(findNode(worn(name, static_cast<int>(k) + 2)));
    }
}

// The column starts a whole column above its place and glides down, slowing,
// until its first thumbnail stands at the top after 5 s; on arrival and on
// every category change.
TEST_P(WardrobeScenes, ColumnGlidesToItsFirstThumbnailInFiveSeconds) {
    const SceneCase& c = GetParam();
    enterScene(c.scene, 0);
    game().frames(1);
    for (const std::string& category : {c.categories[0], c.categories[1]}) {
        SCOPED_TRACE(category);
        // The first category is already open on arrival, so only the second needs a tap to start
        // its glide.
        if (category != c.categories[0]) {
            tapImage(category + "_btn.png");
            game().frames(1);
        }
        const pe::Rect view = listBox();
        // Measured from the top edge of thumbnail 1 to the bottom edge of thumbnail 10, the full
        // height of the column.
        const float innerHeight = box(node(thumbnail(category, 1))).getMaxY() - box(node(thumbnail(category, 10))).getMinY();
        const float start = innerOffset();
        // One frame of the glide has already run and it is fastest at the start, hence the wide
        // tolerance.
        EXPECT_NEAR(start, innerHeight - view.size.height, 100.0f) << "starts above the viewport";

        game().wait(wardrobe::kGlideSeconds / 2);
        // The resting offset, negative when the column is taller than the view: a view of 600 and
        // a column of 2000 give -1400.
        const float top = view.size.height - innerHeight;
        // The share of the way covered, 0 at the start and 1 at rest. With a start of 1400, a rest
        // of -1400 and a current offset of -840 it is 2240 / 2800 = 0.8. An even glide would give
        // 0.5 at half time, so the lower bound of 0.6 demands one that slows down.
        const float travelled = (start - innerOffset()) / (start - top);
        EXPECT_GT(travelled, 0.6f) << "slows down towards the end";
        EXPECT_LT(travelled, 0.99f);

        // The extra 0.05 s, three frames, lets the glide finish before the tight checks.
        game().wait(wardrobe::kGlideSeconds / 2 + 0.05);
        EXPECT_NEAR(innerOffset(), top, 0.5f);
        EXPECT_NEAR(box(node(thumbnail(category, 1))).getMaxY(), view.getMaxY(), 0.5f);
    }
}

// The tap sound at once; the praise voice at once (make-up) or with the new
// picture 0.25 s later (dress-up); the picture and the sparkle always 0.25 s later.
TEST_P(WardrobeScenes, PraiseVoiceAndNewPictureTiming) {
    const SceneCase& c = GetParam();
    const std::string& name = c.categories[0];
    enterWardrobe(c.scene);
    game().clearEvents();

    tapImage(thumbnail(name, 1 + 1));
    game().wait(0.2);
    EXPECT_EQ(wornImage(name), worn(name, 1)) << "the picture changed before the item landed";
    game().wait(0.15);
    EXPECT_EQ(wornImage(name), worn(name, 2));

    double tapAt = -1, voiceAt = -1;
    int voices = 0;
    for (const Json& e : events("sfx")) {
        const std::string sound = e["name"];
        if (sound == "tap.wav") tapAt = e["t"];
        if (kPraiseVoices.contains(sound)) {
            voiceAt = e["t"];
            ++voices;
        }
    }
    ASSERT_GE(tapAt, 0);
    ASSERT_EQ(voices, 1);
    ASSERT_NE(runningWardrobe(), nullptr);
    const bool voiceAtTap = runningWardrobe()->sceneLayout().praise == wardrobe::PraiseAt::Tap;
    const double expectedDelay = voiceAtTap ? 0.0 : wardrobe::kFlightSeconds;
    EXPECT_NEAR(voiceAt - tapAt, expectedDelay, 1.5 / 60);

    // The sparkle bursts where the worn item stands.
    const Json sparkle = node("toolComplete.plist");
    const Json wornItem = node(worn(name, 2));
    EXPECT_TRUE(sparkle["active"].get<bool>());
    EXPECT_FLOAT_EQ(sparkle["x"].get<float>(), wornItem["x"].get<float>());
    EXPECT_FLOAT_EQ(sparkle["y"].get<float>(), wornItem["y"].get<float>());
}

TEST_P(WardrobeScenes, ChoiceInFlightIgnoresThumbnailsAndCategories) {
    const SceneCase& c = GetParam();
    const std::string& first = c.categories[0];
    enterWardrobe(c.scene);
    game().clearEvents();

    tapImage(thumbnail(first, 2));
    game().wait(0.1);
    EXPECT_TRUE(state()["inFlight"].get<bool>());
    tapImage(thumbnail(first, 3));
    tapImage(c.categories[1] + "_btn.png");
    game().wait(0.3);

    const std::vector<std::string> sounds = sfxNames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "tap.wav"), 1) << "the ignored touches make no sound";
    EXPECT_EQ(state()["category"], 0);
    EXPECT_EQ(state()["chosen"], 1);
    EXPECT_EQ(game().stored(c.keyOf(first)), "2");
    EXPECT_EQ(wornImage(first), worn(first, 2));

    // Once the item has landed the column answers again.
    tapImage(thumbnail(first, 3));
    game().wait(0.3);
    EXPECT_EQ(game().stored(c.keyOf(first)), "3");
    EXPECT_EQ(wornImage(first), worn(first, 3));
}

// A thumbnail tapped while the column glides in, after the scene opens or a
// category is chosen: the tap stops the column and chooses the thumbnail it
// landed on, as the frame on the screen drew it. Taps every 0.25 s of the
// glide, in every category: from 1 s on each chooses exactly the thumbnail
// under the finger, and none ever chooses a neighbour.
TEST_P(WardrobeScenes, ATapOnTheGlidingColumnChoosesTheThumbnailUnderTheFinger) {
    const SceneCase& c = GetParam();
    enterWardrobe(c.scene);
    for (const std::string& category : c.categories) {
        for (int quarter = 1; quarter <= 20; ++quarter) {
            const double seconds = quarter * 0.25;
            SCOPED_TRACE(category + ", " + std::to_string(seconds) + " s after opening");
            tapImage(category + "_btn.png");
            game().wait(seconds);
            // The thumbnail nearest the column's middle, squarely inside it.
            const pe::Rect view = listBox();
            std::optional<int> seen;
            float nearest = view.size.height / 2 - 40;
            for (int item = 1; item <= 10; ++item) {
                const float off = std::fabs(at(node(thumbnail(category, item))).y - view.getMidY());
                if (off < nearest) nearest = off, seen = item;
            }
            if (!seen) {  // the column comes in from above: at first none shows
                EXPECT_LT(seconds, 1) << "no thumbnail squarely inside the column";
                continue;
            }
            game().clearEvents();
            game().tap(at(node(thumbnail(category, *seen))));
            game().wait(wardrobe::kFlightSeconds + 0.1);
            const std::vector<Json> stores = events("store");
            if (seconds < 1 && stores.empty()) continue;
            ASSERT_EQ(stores.size(), 1u) << "the tap chooses";
            EXPECT_EQ(stores[0]["key"], c.keyOf(category));
            EXPECT_EQ(stores[0]["value"], std::to_string(*seen)) << "the thumbnail under the finger, no neighbour";
        }
    }
}

// The camera button stands clear of the character, however wide its picture.
TEST_P(WardrobeScenes, TheCameraStandsClearOfTheCharacter) {
    const SceneCase& c = GetParam();
    enterScene(c.scene);
    ASSERT_NE(runningWardrobe(), nullptr);
    const auto& backdrop = runningWardrobe()->sceneLayout().backdrop;
    const auto character = std::find_if(backdrop.begin(), backdrop.end(), [](const auto& s) { return s.character; });
    ASSERT_NE(character, backdrop.end());
    EXPECT_FALSE(box(node("camera_btn.png")).intersectsRect(box(node(character->image))));
}

TEST_P(WardrobeScenes, BackKeyAndTouchesOnTheBackgroundDoNothing) {
    const SceneCase& c = GetParam();
    enterWardrobe(c.scene);
    game().clearEvents();
    game().keyBack();
    game().keyMenu();
    game().tap({60, 500});
    game().wait(0.5);
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_TRUE(sfxNames().empty());
    ASSERT_NE(runningWardrobe(), nullptr);
    EXPECT_EQ(runningWardrobe()->sceneNumber(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(All, WardrobeScenes, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return testName(info.param.name); });

// Each navigation item a wardrobe shows, and where the chain says it leads.
struct NavCase {
    int scene;
    const char* image;
    // The scene number the tap must route to.
    int target;
};

std::vector<NavCase> navCases() {
    std::vector<NavCase> cases;
    for (const SceneCase& c : kScenes)
        for (const activities::NavItem& item : activities::kNavItems)
            if (int target = activities::navigationTarget(scenes::sceneRow(c.scene), item.tag); target != activities::kNone)
                cases.push_back({c.scene, item.image, target});
    return cases;
}

class WardrobeNavigation : public WardrobeTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(WardrobeNavigation, ItemRoutesWithTapSound) {
    const NavCase& c = GetParam();
    enterScene(c.scene);
    game().clearEvents();
    tapImage(c.image);
    // Compares the whole list, so a second route from one tap fails as well.
    EXPECT_EQ(routedScenes(), std::vector<int>{c.target});
    // Only the first sound is fixed; others may follow it.
    EXPECT_EQ(sfxNames().front(), "tap.wav");
}

INSTANTIATE_TEST_SUITE_P(All, WardrobeNavigation, ::testing::ValuesIn(navCases()), [](const auto& info) {
    std::string image = info.param.image;
    return "Scene" + std::to_string(info.param.scene) + "_" + image.substr(0, image.find('_'));
});

}  // namespace
}  // namespace game_test

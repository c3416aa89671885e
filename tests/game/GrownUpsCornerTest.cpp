// The grown-ups' corner: one way in from the main screen, past the gate;
// the levels it keeps scale what the sound switches let through (level 0 is
// silence); calm mode stills the characters; the album shows, opens,
// deletes (after asking) and shares the photos; the privacy page says the
// site's own words.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GateAnswers.h"
#include "ScreenFixture.h"
#include "app/GameController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/io/Assets.h"
#include "overlays/CharacterFace.h"
#include "overlays/CornerTexts.h"

namespace game_test {
namespace {

// Drives the corner the way a parent would, by tapping labels found in the node dump, and checks
// the outcome in the state dump, the event log, the store, the photo folder and the recorded audio
// calls. Tests of the open corner go through openCorner, which starts a session, answers the gate
// and ends on the sound page; the others preset the store and launch, or call the text functions
// directly. The album tests fill a folder beside the store file first and hand it in through the
// options. Events and recorded calls pile up, so tests clear them just before the step they
// measure.
class CornerTest : public ScreenTest {
protected:
    // The match is exact and the first node wins. A missing label is a non-fatal failure: the test
    // runs on with an empty object in hand.
    Json labelled(const std::string& text) {
        for (const Json& n : allNodes())
            if (n["kind"] == "label" && n.value("text", "") == text) return n;
        ADD_FAILURE() << "no label " << text;
        return Json::object();
    }
    // The button with these words; the nth of them (the sound page has three "Off").
    void press(const std::string& text, int nth = 0) {
        // nth counts down only on a matching label, since the tests before it fail first on other
        // nodes. With nth 2, two "Off" labels are passed over and the third is tapped.
        for (const Json& n : allNodes())
            if (n["kind"] == "label" && n.value("text", "") == text && nth-- == 0) return game().tap(at(n));
        ADD_FAILURE() << "no button " << text;
    }
    void openCorner(pe::HeadlessOptions options = {}) {
        // The options are the helper's own copy, so the caller's photo folder or screen size is
        // kept while the store is always the fixture's file.
        options.store = storeFile();
        startGame(options);
        game().wait(1.7);
        // Cleared before the tap on the way in, so the log afterwards starts with the gate's
        // events and the corner's opening.
        game().clearEvents();
        game().tap(at(labelled("Grown-ups")));
        game().wait(0.4);
        // The answer keys are worked out once, from the dump taken before the first of them is
        // tapped.
        for (const Json& key : gateAnswerKeys(dump(), true)) game().tap(at(key));
        game().wait(0.2);
        // A failure here leaves only this helper; the calling test still goes on.
        ASSERT_EQ(state()["corner"]["page"], "sound");
    }
    bool hasLabel(const std::string& text) {
        for (const Json& n : allNodes())
            if (n["kind"] == "label" && n.value("text", "") == text) return true;
        return false;
    }
    // The album's thumbnails shown, by name, and their boxes.
    std::vector<std::string> thumbnails(const std::filesystem::path& photos, std::vector<Json>* boxes = nullptr) {
        std::vector<std::string> names;
        // A thumbnail is a sprite whose image path begins with the photo folder. The string check
        // must come first, because a sprite may have no image and reading that as a string throws.
        for (const Json& n : allNodes())
            if (n["kind"] == "sprite" && n["image"].is_string() && n["image"].get<std::string>().find(photos.string()) == 0) {
                // Names and boxes are added in the same pass, so the same index means the same
                // photo in both.
                names.push_back(std::filesystem::path(n["image"].get<std::string>()).filename());
                if (boxes) boxes->push_back(n["box"]);
            }
        return names;
    }
    // The cast to a reference throws if the session runs with another audio backend, so a wrong
    // setup cannot pass as silence.
    pe::RecordingAudio& recording() { return dynamic_cast<pe::RecordingAudio&>(pe::audio()); }
    // Keeps only the calls that start a sound, so volume changes do not count as plays. The result
    // holds copies, which outlive a later clear of the recording.
    std::vector<pe::AudioCall> plays() {
        std::vector<pe::AudioCall> out;
        for (const pe::AudioCall& c : recording().calls())
            if (c.op == "play_sfx" || c.op == "play_bgm") out.push_back(c);
        return out;
    }
};

TEST_F(CornerTest, TheWayInAsksTheGateAndTheBackKeyLeaves) {
    openCorner();
    std::vector<std::string> ops;
    for (const Json& e : events("gate")) ops.push_back(e["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"show", "pass"}));
    EXPECT_EQ(events("corner").at(0)["op"], "open");
    game().clearEvents();
    game().tap({384, 250});  // where the play button lies under the corner
    EXPECT_TRUE(routedScenes().empty()) << "the corner takes every touch";
    game().keyBack();
    game().wait(0.1);
    EXPECT_FALSE(state().contains("corner"));
    EXPECT_EQ(events("corner").at(0)["op"], "close");
}

// Each level is stored and scales the effects, voices and music the
// switches let through; 0 plays nothing and turns the music down to silence.
TEST_F(CornerTest, SoundLevelsScaleWhatTheSwitchesLetThrough) {
    openCorner();
    struct Case {
        const char* row;
        int button;           // 0 is "Off"
        const char* key;
        const char* file;     // a sound of that kind
    };
    // Effects goes from 2 to 0 and then to 4, so the last case also shows that sound comes back
    // after silence.
    const Case cases[] = {
        {"Effects", 2, "effectsLevel", "tap.wav"},
        {"Voices", 1, "voicesLevel", "amazing.mp3"},
        {"Effects", 0, "effectsLevel", "tap.wav"},
        {"Voices", 0, "voicesLevel", "greatjob.mp3"},
        {"Effects", 4, "effectsLevel", "tap.wav"},
    };
    GameController* gc = GameController::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.button));
        // The row number picks among equal labels on the page: Effects 2 becomes press("2", 1),
        // the second label reading "2".
        const int row = std::string(c.row) == "Music" ? 0 : std::string(c.row) == "Effects" ? 1 : 2;
        if (c.button == 0) press("Off", row);
        else press(std::to_string(c.button), row);
        EXPECT_EQ(stored(c.key), std::to_string(c.button));
        // Cleared after the button press, so a sound made by the tap itself is not counted.
        recording().clear();
        gc->playSFX(c.file);
        std::vector<pe::AudioCall> played = plays();
        if (c.button == 0) {
            EXPECT_TRUE(played.empty()) << "silence";
            // Level 0 must leave here, or the comparison below would ask for the gain of level -1.
            continue;
        }
        ASSERT_EQ(played.size(), 1u);
        EXPECT_FLOAT_EQ(played[0].gain, GrownUpSettings::gainOf(c.button));
        EXPECT_LT(GrownUpSettings::gainOf(c.button - 1), played[0].gain) << "louder than the level below";
    }
    press("Off", 0);
    EXPECT_FLOAT_EQ(recording().musicVolume(), 0) << "the music playing goes silent";
    recording().clear();
    gc->playBGM("BgM.mp3", true);
    EXPECT_TRUE(plays().empty());
    // No music is started again in between: the button alone must bring the volume back up.
    press("3", 0);
    EXPECT_FLOAT_EQ(recording().musicVolume(), GrownUpSettings::gainOf(3));
    // Effects still stands at level 4 from the last case, so the silence that follows can only
    // come from the switch.
    gc->setSFXEnabled(false);
    recording().clear();
    gc->playSFX("tap.wav");
    EXPECT_TRUE(plays().empty()) << "the switch still decides first";
}

TEST_F(CornerTest, LevelsAndCalmModeAreThereOnTheNextLaunch) {
    // Written before the launch, and the corner is never opened, so the values must be read from
    // the store at start. Calm mode is stored as its key followed by "true".
    preset({{"musicLevel", "2"}, {"effectsLevel", "9"}, {"voicesLevel", "x"}, {"calmMode", "calmModetrue"}});
    launchToMainScreen();
    GrownUpSettings& s = GameController::getInstance()->grownUps();
    EXPECT_EQ(s.level(SoundKind::Music), 2);
    EXPECT_EQ(s.level(SoundKind::Effects), GrownUpSettings::kFullLevel) << "out of range: the nearest";
    EXPECT_EQ(s.level(SoundKind::Voices), 0) << "unreadable reads as 0, as every stored number";
    EXPECT_TRUE(motionReduced());
}

TEST_F(CornerTest, CalmModeIsTheReducedMotionSwitch) {
    openCorner();
    press("Calm");
    EXPECT_FALSE(motionReduced()) << "the settings file's default";
    press("On");
    EXPECT_TRUE(motionReduced());
    EXPECT_EQ(stored("calmMode"), "calmModetrue");
    press("Off");
    EXPECT_FALSE(motionReduced());
}

TEST_F(CornerTest, TheAlbumOpensDeletesAfterAskingAndShares) {
    const std::filesystem::path photos = storeFile().parent_path() / "photos";
    std::filesystem::create_directories(photos);
    // The last two share the same second; the one with the suffix _2 counts as the newer.
    const std::vector<std::string> names = {"2026-12-24_10-00-00.png", "2026-12-25_07-30-12.png",
                                            "2026-12-25_07-30-12_2.png"};
    for (const std::string& name : names) std::filesystem::copy_file(pe::assetRoot() / "camera_btn.png", photos / name);
    std::ofstream(photos / "notes.txt") << "not a photo";
    pe::HeadlessOptions options;
    options.photos = photos;
    openCorner(options);
    press("Photos");
    EXPECT_EQ(thumbnails(photos), (std::vector<std::string>{names[2], names[1], names[0]})) << "newest first, photos only";
    EXPECT_FALSE(hasLabel("1 / 1")) << "one sheet: no arrows";

    // Sprites of photos carry the full path as their image, so the node is looked up by path, not
    // by file name.
    game().tap(at(node((photos / names[1]).string())));
    EXPECT_EQ(state()["corner"]["photo"], names[1]);
    game().clearEvents();
    press("Share");
    std::vector<Json> host = events("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(host[0]["call"], "sharePhoto");
    EXPECT_EQ(host[0]["args"][0], (photos / names[1]).string());
    EXPECT_NE(state().value("note", "").find(photos.string()), std::string::npos) << "the desktop says where it lies";

    press("Delete");
    EXPECT_EQ(state()["corner"]["asking"], "delete");
    press("No");
    EXPECT_TRUE(std::filesystem::exists(photos / names[1])) << "kept";
    // After a No the question is asked afresh, and only the Yes removes the file.
    press("Delete");
    press("Yes");
    EXPECT_FALSE(std::filesystem::exists(photos / names[1]));
    EXPECT_TRUE(std::filesystem::exists(photos / names[0]));
    EXPECT_FALSE(state()["corner"].contains("photo")) << "back to the thumbnails";
}

// Beyond nine photos, arrows turn sheets of nine, newest first, the
// thumbnails clear of the arrows' row; a sheet a deletion empties gives way
// to the one before.
TEST_F(CornerTest, ArrowsTurnTheAlbumsSheetsOfNine) {
    const std::filesystem::path photos = storeFile().parent_path() / "photos";
    std::filesystem::create_directories(photos);
    std::vector<std::string> newestFirst;
    // The files are written from day 19 down to day 1, so the newest name is the oldest file. An
    // order by time of writing would come out reversed.
    for (int day = 19; day >= 1; --day) {
        char name[32];
        // The day is padded to two digits so that names sort as dates do: 09 stands before 10.
        std::snprintf(name, sizeof name, "2026-12-%02d_10-00-00.png", day);
        newestFirst.push_back(name);
        std::filesystem::copy_file(pe::assetRoot() / "camera_btn.png", photos / name);
    }
    pe::HeadlessOptions options;
    options.photos = photos;
    openCorner(options);
    press("Photos");
    struct Sheet {
        size_t first, count;
        bool newer, older;  // which arrows show
    };
    // Nineteen photos make sheets of 9, 9 and 1; first is the index into newestFirst where the
    // sheet begins.
    const Sheet sheets[] = {{0, 9, false, true}, {9, 9, true, true}, {18, 1, true, false}};
    for (size_t i = 0; i < std::size(sheets); ++i) {
        const Sheet& sheet = sheets[i];
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        std::vector<Json> boxes;
        const std::vector<std::string> shown = thumbnails(photos, &boxes);
        EXPECT_EQ(shown, std::vector<std::string>(newestFirst.begin() + sheet.first,
                                                  newestFirst.begin() + sheet.first + sheet.count));
        EXPECT_TRUE(hasLabel(std::to_string(i + 1) + " / 3"));
        EXPECT_EQ(hasLabel("\u2039"), sheet.newer);
        EXPECT_EQ(hasLabel("\u203a"), sheet.older);
        // Boxes are x, y, width and height with y growing upwards, so y plus height is the top
        // edge of the arrows' row.
        const Json row = labelled(std::to_string(i + 1) + " / 3")["box"];
        for (const Json& box : boxes) {
            EXPECT_GT(box[1].get<float>(), row[1].get<float>() + row[3].get<float>()) << "above the arrows";
            EXPECT_GE(box[0].get<float>(), 0);
            EXPECT_LE(box[0].get<float>() + box[2].get<float>(), 768);
        }
        // The state names the sheet only from the second on, counted from 1: at i = 1 it reads 2.
        if (i == 0) EXPECT_FALSE(state()["corner"].contains("sheet"));
        else EXPECT_EQ(state()["corner"]["sheet"], i + 1);
        // Turned at the end of the pass, so the next one finds the next sheet. The third has no
        // older arrow, which leaves the loop standing on it.
        if (sheet.older) press("\u203a");
    }
    // The oldest photo is the only one on sheet 3. Deleting it leaves 18, exactly two full sheets.
    game().tap(at(node((photos / newestFirst.back()).string())));
    press("Delete");
    press("Yes");
    EXPECT_EQ(state()["corner"]["sheet"], 2) << "the emptied sheet gives way";
    EXPECT_EQ(thumbnails(photos).size(), 9u);
    EXPECT_FALSE(hasLabel("\u203a")) << "the last sheet now";
    press("\u2039");
    EXPECT_EQ(thumbnails(photos).front(), newestFirst.front());
}

// A text page longer than the room below the tabs (the privacy page in a
// landscape window) scrolls under the finger down to its last line.
TEST_F(CornerTest, ALongTextPageScrollsToItsLastLine) {
    pe::HeadlessOptions options;
    options.screen = pe::Size(2340, 1080);
    openCorner(options);
    press("Privacy");
    const std::vector<std::string> paragraphs = privacyParagraphs();
    // Looks the label up anew on each call, because its box moves as the page scrolls.
    auto shown = [this](const std::string& text) { return labelled(text)["box"]; };
    const Json column = [this] {
        for (const Json& n : allNodes())
            if (n["kind"] == "list") return n["box"];
        return Json();
    }();
    ASSERT_TRUE(column.is_array()) << "no column";
    const float bottom = column[1].get<float>(), top = bottom + column[3].get<float>();
    // With y growing upwards, text still to come lies below the column's bottom edge.
    ASSERT_LT(shown(paragraphs.back())[1].get<float>(), bottom) << "longer than the room: the last line is out of view";
    const pe::Vec2 middle(column[0].get<float>() + column[2].get<float>() / 2, (bottom + top) / 2);
    for (int i = 0; i < 6; ++i) {
        // Each drag runs upwards from a third of the column's height below the middle to a third
        // above it, so it stays inside the column. Six of them cover up to four column heights,
        // and any surplus must not carry the last line out of view.
        game().drag(middle - pe::Vec2(0, column[3].get<float>() / 3), middle + pe::Vec2(0, column[3].get<float>() / 3), 12);
        game().wait(1);
    }
    const Json last = shown(paragraphs.back());
    EXPECT_GE(last[1].get<float>(), bottom - 1) << "the last line in view";
    EXPECT_LE(last[1].get<float>() + last[3].get<float>(), top);
    EXPECT_GT(shown(paragraphs.front())[1].get<float>(), top) << "the first scrolled out";
    EXPECT_EQ(state()["corner"]["page"], "privacy") << "a drag is no button";
}

TEST(CornerTexts, ThePrivacyPageSaysTheSitesOwnWords) {
    std::ifstream in(std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "web/site/privacy.html");
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(privacyPageHtml(), page);
    // One sample covers the rules: entities are decoded, a line break with its indent shrinks to
    // one space, a link inside a paragraph keeps its words, and text outside headings and
    // paragraphs, here "out", is dropped.
    EXPECT_EQ(pageParagraphs("<main><h1>A &amp; B</h1>\n<p>one\n  <a href=\"x\">two</a>&nbsp;three</p><a>out</a></main>"),
              (std::vector<std::string>{"A & B", "one two three"}));
    std::vector<std::string> said = privacyParagraphs();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "Privacy in Pimbrella");
}

}  // namespace
}  // namespace game_test

// The grown-up's notes on the screen: lines broken only between words (an
// address stays whole), clear of the main screen's play button, settings
// column and privacy label in every window, and gone at the first touch,
// which the screen under it still gets.
#include <sstream>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/host/Share.h"
#include "overlays/Note.h"

namespace game_test {
namespace {

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

const std::string kAddress = "http://127.0.0.1:46747/";
const std::string kLongNote = "Copied to the clipboard: Spa day in Pimbrella: soap, mask, new hair and a whole wardrobe. " + kAddress;

TEST(NoteLines, BreakOnlyBetweenWords) {
    struct Case {
        std::string text;
        float size, width;
        bool fits;  // every word fits a line
    };
    const Case cases[] = {
        {kLongNote, 30, 520, true},
        {kLongNote, 30, 200, false},  // the address alone is wider
        {"Pimbrella is not in an app store yet, so there is nowhere to rate it. Thank you!", 30, 520, true},
        {"one", 30, 520, true},
        {"", 30, 520, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.width));
        std::vector<std::string> lines = Note::breakIntoLines(c.text, c.size, c.width);
        if (!c.fits) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        std::vector<std::string> rejoined;
        for (const std::string& line : lines) {
            EXPECT_EQ(line, [&] {  // a line is its words with single spaces
                std::string joined;
                for (const std::string& w : words(line)) joined += (joined.empty() ? "" : " ") + w;
                return joined;
            }());
            for (const std::string& w : words(line)) rejoined.push_back(w);
        }
        EXPECT_EQ(rejoined, words(c.text)) << "every word once, in order, none cut";
    }
}

class NoteTest : public ScreenTest, public ::testing::WithParamInterface<pe::Size> {
protected:
    void tapTag(int tag) {
        for (const Json& n : allNodes())
            if (n["kind"] == "item" && n["tag"] == tag) return game().tap(at(n));
        ADD_FAILURE() << "no item tagged " << tag;
    }
};

TEST_P(NoteTest, StandsClearOfTheMainScreensButtonsAndGoesAtTheFirstTouch) {
    pe::HeadlessOptions options;
    options.screen = GetParam();
    options.store = storeFile();
    startGame(options);
    game().wait(1.7);
    tapTag(0);  // the settings panel open: its column is the widest it gets
    game().wait(1.6);
    game().clearEvents();
    pe::showNote(kLongNote);
    Json shown = dump();
    ASSERT_EQ(shown["state"].value("note", ""), kLongNote);
    ASSERT_EQ(events("note").size(), 1u);

    // The paper comes just before its text in the scene graph's order.
    std::optional<Json> text, paper, last;
    for (const Json& n : shown["nodes"]) {
        if (n["kind"] == "label" && n.value("text", "").find(kAddress) != std::string::npos) text = n, paper = last;
        last = n;
    }
    ASSERT_TRUE(paper && (*paper)["kind"] == "layer");
    ASSERT_TRUE(text) << "the address is on one line, whole";
    std::string lines = (*text)["text"];
    EXPECT_NE(lines.find('\n'), std::string::npos) << "broken into lines";
    pe::Rect note = box(*paper);
    for (const Json& n : shown["nodes"]) {
        const std::string image = n["image"].is_string() ? n["image"].get<std::string>() : "";
        const bool button = image.find("_btn") != std::string::npos || image == "play_1.png" || image == "play_2.png" ||
                            image.rfind("sound_", 0) == 0 || image.rfind("music_", 0) == 0 ||
                            n.value("text", "") == "Privacy Policy";
        if (button) EXPECT_FALSE(note.intersectsRect(box(n))) << image << n.value("text", "");
    }
    // The play sprite sways 50 points either way of where it stands.
    pe::Rect play = box(node("play_2.png"));
    EXPECT_FALSE(note.intersectsRect(pe::Rect(play.getMinX() - 50, play.getMinY(), play.size.width + 100, play.size.height)));

    tapTag(0);  // the first touch: the panel closes under it
    game().wait(0.6);
    EXPECT_FALSE(state().contains("note"));
    EXPECT_EQ(state()["panel"], "closed") << "the touch went on to the screen";
}

INSTANTIATE_TEST_SUITE_P(Windows, NoteTest,
                         ::testing::Values(pe::Size{768, 1024}, pe::Size{1080, 2340}, pe::Size{1536, 2048},
                                           pe::Size{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
}  // namespace game_test

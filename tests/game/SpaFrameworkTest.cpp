// The shared spa mechanics, exercised on the girl's back spa: brush stamps
// of a stroke, the visited points, navigation by tag, and what the player
// sees of the erase canvas.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "BackSpaPlay.h"
#include "support/ScreenFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"

namespace game_test {
namespace {

// --- brush stamps ------------------------------------------------------------------

struct StampCase {
    const char* name;
    pe::Vec2 start, end;
    // Compared with the exact number of positions returned, so a case pins the cut-off and not
    // just the spacing.
    int stamps;
};

// The whole part of the distance gives the count, except that a move must be longer than one point
// to stamp at all: 1.0 gives none although it truncates to 1, while 1.01 gives one and 5.0 gives
// five.
const StampCase kStampCases[] = {
    {"ten and a half points: ten stamps", {100, 100}, {110.5f, 100}, 10},
    {"one point: none", {100, 100}, {101, 100}, 0},
    {"less than a point: none", {100, 100}, {100.4f, 100.3f}, 0},
    {"no move: none", {100, 100}, {100, 100}, 0},
    {"just over a point: one", {100, 100}, {100, 101.01f}, 1},
    {"diagonal 3-4-5: five", {0, 0}, {-3, 4}, 5},
};

class BrushStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(BrushStamps, TruncatedDistanceEvenlyFromTheCurrentLocation) {
    const StampCase& c = GetParam();
    std::vector<pe::Vec2> stamps = spa::brushStampPositions(c.start, c.end);
    ASSERT_EQ(static_cast<int>(stamps.size()), c.stamps);
    float d = c.start.distance(c.end);
    for (size_t j = 0; j < stamps.size(); ++j) {
        // Dividing by the full distance, not the truncated one, keeps neighbours exactly one point
        // apart. For the 3-4-5 case d is 5, so stamp 1 belongs at (-0.6, 0.8) and stamp 4 at
        // (-2.4, 3.2).
        pe::Vec2 expected = c.start + (c.end - c.start) * (j / d);
        EXPECT_NEAR(stamps[j].x, expected.x, 1e-4) << j;
        EXPECT_NEAR(stamps[j].y, expected.y, 1e-4) << j;
    }
    // The cases without stamps end here, since front() and back() on an empty vector are
    // undefined.
    if (!stamps.empty()) {
        EXPECT_EQ(stamps.front(), c.start);
        // The last stamp stops between one and two points short of the end.
        float shortBy = stamps.back().distance(c.end);
        // A whole distance lands right on this bound: five stamps over 5 points end at 4, 1 short.
        // The small slack absorbs float rounding there; 10.5 points end at 9, 1.5 short.
        EXPECT_GE(shortBy, 1.0f - 1e-4);
        EXPECT_LT(shortBy, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Spa, BrushStamps, ::testing::ValuesIn(kStampCases),
                         [](const auto& info) {
                             // googletest accepts only letters, digits and underscores in a
                             // parameter name, so "diagonal 3-4-5: five" becomes
                             // "diagonal_3_4_5__five". Two names that differ only in punctuation
                             // would collide.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

struct RunCase {
    const char* name;
    pe::Vec2 start, end;
    // How many one-point places a single stamp stands for.
    int spacing;
    // The expected run lengths in stroke order; they add up to the number of places.
    std::vector<int> covers;
};

// Only the last run may be short: 20 places in eights leave 4 over, and 5 places make a single run
// of 5.
const RunCase kRunCases[] = {
    {"twenty places in eights", {0, 0}, {20.5f, 0}, 8, {8, 8, 4}},
    {"one a place", {0, 0}, {3.5f, 0}, 1, {1, 1, 1}},
    {"fewer places than a run", {0, 0}, {0, 5.2f}, 8, {5}},
    {"no places", {0, 0}, {1, 0}, 8, {}},
};

// brushStampPositions gives the single places and brushStamps the grouped ones; the test walks
// both together, so the two functions have to agree on where a stroke starts and how many places
// it has.
TEST(BrushStampRuns, EachStampStandsForItsRunOfPlacesAtItsMiddle) {
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        std::vector<pe::Vec2> places = spa::brushStampPositions(c.start, c.end);
        std::vector<spa::BrushStamp> stamps = spa::brushStamps(c.start, c.end, c.spacing);
        ASSERT_EQ(stamps.size(), c.covers.size());
        size_t first = 0;
        for (size_t k = 0; k < stamps.size(); ++k) {
            EXPECT_EQ(stamps[k].covers, c.covers[k]);
            // The mean of the run's first and last place. In the first case the runs cover 0 to 7,
            // 8 to 15 and 16 to 19, so the middles are at x = 3.5, 11.5 and 17.5.
            pe::Vec2 middle = (places[first] + places[first + c.covers[k] - 1]) * 0.5f;
            EXPECT_NEAR(stamps[k].at.x, middle.x, 1e-4);
            EXPECT_NEAR(stamps[k].at.y, middle.y, 1e-4);
            first += c.covers[k];
        }
        // Each place belongs to exactly one run, with none dropped at the end.
        EXPECT_EQ(first, places.size());
    }
}

TEST(BrushStampRuns, AStampErasesAsItsRunOfStampsDidOverEachOther) {
    EXPECT_EQ(spa::compoundedOpacity(20, 1), 20);
    EXPECT_EQ(spa::compoundedOpacity(20, 0), 0);
    for (int count : {2, 4, 8}) {
        // One pass at opacity 20 leaves 235/255 of the canvas, and passes multiply: two leave
        // about 0.849, which is an opacity of 38.43 and is stored as 38. Half a step of 255 is
        // therefore the most that rounding may cost.
        double left = std::pow(1 - 20 / 255.0, count);
        EXPECT_NEAR(1 - spa::compoundedOpacity(20, count) / 255.0, left, 0.5 / 255) << count;
    }
    EXPECT_EQ(spa::compoundedOpacity(255, 3), 255);
}

// A renderer that keeps what a stroke sends it: erasing quads (their centres)
// and the canvas's begin / end / flush.
class StrokeRecorder : public pe::Renderer {
public:
    bool drawsPixels() const override { return true; }
    void drawTriangles(const pe::Texture*, const pe::Vertex* v, int count, const int*, int, pe::BlendFunc b) override {
        // This blend adds nothing of the source and scales the target by one minus the source
        // alpha, which is what erasing means here. Ordinary sprites drawn in the same frame use
        // other blends and are left out of all three lists.
        if (b != pe::BlendFunc{pe::blend::ZERO, pe::blend::ONE_MINUS_SRC_ALPHA} || count != 4) return;
        // The mean of the four corners is the centre whatever order the vertices come in.
        pe::Vec2 c = (v[0].pos + v[1].pos + v[2].pos + v[3].pos) / 4;
        stamps.push_back(c);
        alphas.push_back(v[0].color.a);
        calls.push_back("stamp");
    }
    void pushRenderTarget(pe::Texture&) override { calls.push_back("begin"); }
    void popRenderTarget() override { calls.push_back("end"); }
    void flush() override { calls.push_back("flush"); }
    // Clears the three lists together, because stamps and alphas are matched by index.
    void forget() {
        stamps.clear();
        alphas.clear();
        calls.clear();
    }
    std::vector<pe::Vec2> stamps;
    std::vector<int> alphas;
    std::vector<std::string> calls;
};

class SpaStroke : public BackSpaPlay {
protected:
    void SetUp() override {
        enter(kGirlBack);
        auto rec = std::make_unique<StrokeRecorder>();
        // The plain pointer has to be taken before the move empties rec. The director owns the
        // recorder from then on, so recorder_ is valid only while that renderer stays installed.
        recorder_ = rec.get();
        pe::Director::getInstance()->setRenderer(std::move(rec));
        // The soap is held over the back, so that moves stroke.
        game().down(centreOf("backspa_spa_soap_move.png"));
        start_ = at(node("backspa_soap-masck.png"));
        game().move(start_);
        game().frames(1);  // draws the stamps of that move
        // Comes after the drawn frame: stamps wait for a frame, so those of the set-up move would
        // otherwise turn up in the test's first drawing. The events are cleared too, to drop that
        // move's distance log.
        recorder_->forget();
        game().clearEvents();
    }
    std::vector<std::string> distanceLogs() {
        std::vector<std::string> out;
        for (const Json& e : events("log")) {
            std::string text = e["text"];
            if (text.rfind("dis = ", 0) == 0) out.push_back(text);
        }
        return out;
    }
    StrokeRecorder* recorder_ = nullptr;
    pe::Vec2 start_;
};

TEST_F(SpaStroke, AMoveStampsTheBrushByItsSizeAndTheFrameDrawsTheStamps) {
    pe::Vec2 to = start_ + pe::Vec2{10.5f, 0};
    game().move(to);
    EXPECT_TRUE(recorder_->calls.empty()) << "nothing is drawn until the frame";
    EXPECT_EQ(distanceLogs(), std::vector<std::string>{"dis = 10.500000"});
    pe::Vec2 back = to + pe::Vec2{-5.5f, 0};
    game().move(back);
    game().frames(1);
    // The 64-point brush's stamps 2 places apart: 10 one-point places from
    // the finger back in runs of 2, each stamp at its run's middle; then 5
    // places in runs of 2, 2 and 1.
    const int two = spa::compoundedOpacity(20, 2);
    // Places are counted from the finger's new position towards the old one. The first move's runs
    // start at to.x and to.x - 1, middle to.x - 0.5; the second goes left, so its places lie to
    // the right of back.x, and the lone fifth one is at back.x + 4.
    const std::vector<float> xs = {to.x - 0.5f, to.x - 2.5f, to.x - 4.5f, to.x - 6.5f, to.x - 8.5f,
                                   back.x + 0.5f, back.x + 2.5f, back.x + 4};
    // A full run of two carries the compounded opacity; the last run holds one place and keeps the
    // plain 20.
    const std::vector<int> alphas = {two, two, two, two, two, two, two, 20};
    ASSERT_EQ(recorder_->stamps.size(), xs.size());
    for (size_t k = 0; k < xs.size(); ++k) {
        EXPECT_NEAR(recorder_->stamps[k].x, xs[k], 0.01) << k;
        EXPECT_NEAR(recorder_->stamps[k].y, to.y, 0.01) << k;
    }
    EXPECT_EQ(recorder_->alphas, alphas);
    // Both moves' stamps go into one drawing of the canvas, sent to the GPU at its end.
    std::vector<std::string> drawing = {"begin"};
    drawing.insert(drawing.end(), xs.size(), "stamp");
    drawing.insert(drawing.end(), {"end", "flush"});
    // Only the beginning of the record is compared, as the rest of the frame may add calls after
    // the canvas is done.
    ASSERT_GE(recorder_->calls.size(), drawing.size());
    EXPECT_EQ(std::vector<std::string>(recorder_->calls.begin(), recorder_->calls.begin() + drawing.size()), drawing);
}

TEST_F(SpaStroke, AMoveOfOnePointStampsNothingButStillLogs) {
    game().move(start_ + pe::Vec2{0, 1});
    game().frames(1);
    EXPECT_TRUE(recorder_->stamps.empty());
    // With no stamps pending the canvas is not even opened for drawing. Only "begin" is counted,
    // so other calls of the frame do not matter.
    EXPECT_EQ(std::count(recorder_->calls.begin(), recorder_->calls.end(), "begin"), 0);
    EXPECT_EQ(distanceLogs(), std::vector<std::string>{"dis = 1.000000"});
}

TEST_F(SpaStroke, VisitedPointsUnderTheBrushCountOnce) {
    game().move(start_ + pe::Vec2{20, 0});
    Json d = dump();
    pe::Rect brush;
    for (const Json& n : d["nodes"])
        if (n["image"] == "whiteBrush.png") brush = box(n);
    // The brush stands 50 points above the finger.
    EXPECT_NEAR(brush.getMidY(), start_.y + 50, 0.01);
    int under = 0, marked = 0;
    for (const Json& n : d["nodes"]) {
        if (n["image"] != "ftheSpr.png") continue;
        // Opacity 150 is how a visited point shows in the dump.
        bool isUnder = box(n).intersectsRect(brush), isMarked = n["opacity"] == 150;
        under += isUnder;
        marked += isMarked;
        // Checked in one direction only: points the brush has already left stay marked without
        // being under it.
        if (isUnder) {
            EXPECT_TRUE(isMarked) << "a point under the brush was not marked";
        }
    }
    ASSERT_GT(under, 0) << "no visited point under the brush: the stroke is off the back";
    EXPECT_EQ(d["state"]["visited"].get<int>(), marked);

    // Goes back and over the same stretch again; the count must stay at the value taken from the
    // first pass.
    game().move(start_);
    game().move(start_ + pe::Vec2{20, 0});
    EXPECT_EQ(visited(), marked) << "the same ground was counted twice";
}

// --- navigation --------------------------------------------------------------------

struct NavCase {
    const char* name;
    int scene;
    const char* image;
    int target;  // -1: the item does not exist
};

// The pictures' names run against the direction: from scene 9, right_btn.png leads back to 8 and
// left_btn.png on to 10.
const NavCase kNavCases[] = {
    {"girl_activities", 4, "setting_btn.png", 2},
    {"girl_next", 4, "left_btn.png", 3},
    {"girl_has_no_previous", 4, "right_btn.png", -1},
    {"boy_activities", 9, "setting_btn.png", 2},
    {"boy_previous", 9, "right_btn.png", 8},
    {"boy_next", 9, "left_btn.png", 10},
};

class SpaNavigation : public GameTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(SpaNavigation, ItemsRouteByTagWithATap) {
    const NavCase& c = GetParam();
    enterScene(c.scene);
    std::optional<Json> item = findNode(c.image);
    if (c.target < 0) {
        EXPECT_FALSE(item.has_value());
        return;
    }
    ASSERT_TRUE(item.has_value());
    game().clearEvents();
    game().tap(at(*item));
    EXPECT_EQ(routedScenes(), std::vector<int>{c.target});
    EXPECT_EQ(sfxNames().front(), "tap.wav");
}

INSTANTIATE_TEST_SUITE_P(Spa, SpaNavigation, ::testing::ValuesIn(kNavCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SpaNavigationTags : public GameTest {};

// Calls the menu handler directly with a bare node as sender, so the tag alone decides. An unknown
// tag must cause neither a route nor the tap sound.
TEST_F(SpaNavigationTags, AnOtherTagGoesNowhere) {
    enterScene(9);
    auto* scene = pe::Director::getInstance()->getRunningScene();
    auto* spaScene = dynamic_cast<spa::SpaScene*>(scene->getChildren().front());
    ASSERT_NE(spaScene, nullptr);
    game().clearEvents();
    pe::RefPtr<pe::Node> sender = pe::Node::create();
    for (int tag : {3, -1, 79}) {
        sender->setTag(tag);
        spaScene->call_menu_img(sender.get());
    }
    game().frames(2);
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_TRUE(sfxNames().empty());
}

// --- what the player sees ------------------------------------------------------------

// The share of pixels in a square around (x, y) (design points, origin bottom
// left) that differ by more than a little between two frames.
double changedShare(const Frame& a, const Frame& b, pe::Vec2 p, int half) {
    int changed = 0, total = 0;
    for (int y = int(p.y) - half; y <= int(p.y) + half; ++y)
        for (int x = int(p.x) - half; x <= int(p.x) + half; ++x) {
            // Frame rows count from the top and design points from the bottom, so y = 0 is the
            // last row.
            int row = a.h - 1 - y;
            if (x < 0 || row < 0 || x >= a.w || row >= a.h) continue;
            ++total;
            changed += channelDistance(a.at(x, row), b.at(x, row)) > 24;
        }
    // A square wholly outside the frame counts as unchanged instead of dividing by zero.
    return total ? double(changed) / total : 0;
}

class SpaCanvasOnScreen : public BackSpaPlay {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's pictures.
        dir_ = std::filesystem::temp_directory_path() / ("pimbrella-spa-canvas-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        pe::HeadlessOptions options;
        options.render = true;
        startGame(options);
        enter(kGirlBack);
    }
    void TearDown() override {
        BackSpaPlay::TearDown();
        // Setting the variable to any value keeps the pictures for inspection.
        if (!std::getenv("PIMBRELLA_KEEP_SHOTS")) std::filesystem::remove_all(dir_);
    }
    Frame shoot(const std::string& name) { return shootFrame(game(), dir_, name); }
    std::filesystem::path dir_;
};

TEST_F(SpaCanvasOnScreen, TheSoapRevealsTheFoamOnlyWhereItWasRubbed) {
    Frame before = shoot("before");
    if (before.pixels.empty()) GTEST_SKIP() << "no offscreen GL renderer on this machine";

    // Picking the soap bakes the old look over the foam: nothing changes on the back.
    pe::Vec2 soap = centreOf("backspa_spa_soap_move.png");
    game().down(soap);
    pe::Vec2 back = at(node("backspa_soap-masck.png"));
    // The two spots lie 180 points apart on both axes, well beyond the 30 points the rubbing
    // swings to either side.
    pe::Vec2 rubbed = back + pe::Vec2{-80, 60}, untouched = back + pe::Vec2{100, -120};
    Frame picked = shoot("picked");
    EXPECT_LT(changedShare(before, picked, rubbed, 20), 0.02);

    // Rubbing back and forth over one spot wears the old look away under the
    // soap there, and nowhere else; the soap goes home when lifted.
    for (int i = 0; i < 40; ++i) game().move(rubbed + pe::Vec2{float(i % 2 ? 30 : -30), 0});
    game().up(rubbed);
    // Gives the lifted soap time to leave, so that its own picture does not count as a change on
    // the back.
    game().wait(0.5);
    Frame after = shoot("after");
    EXPECT_GT(changedShare(picked, after, rubbed, 20), 0.5) << "the stroke did not erase the canvas";
    EXPECT_LT(changedShare(picked, after, untouched, 20), 0.02) << "the canvas changed away from the stroke";
}

}  // namespace
}  // namespace game_test

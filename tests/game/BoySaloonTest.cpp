// The boy's salon played by touches through the headless driver: the five
// phases end to end, the picks without guards, what the trimmer's box and
// the scissors' tip probe cut, the counted strokes of brush and razor, the
// tubes' timings, releases and navigation.
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "spa/BoySaloon.h"
#include "support/GameSession.h"

namespace game_test {
namespace {

const std::set<std::string> kPraise = {"amazing.mp3", "hmmmm.mp3",  "euuuuuwww.mp3", "itisamazing.mp3", "greatjob.mp3",
                                       "xcelent.mp3", "loveit.mp3", "thanku.mp3",    "itsgreat.mp3"};

constexpr pe::Vec2 kCentre{384, 512};  // the driver's default 768 x 1024 window
constexpr pe::Vec2 kHome{384, 200};
constexpr pe::Vec2 kFingerFromProbe{80, -30};  // the tip probe lies 80 left of and 30 above the finger

pe::Vec2 positionOf(const Json& n) { return {n["x"].get<float>(), n["y"].get<float>()}; }
float scaleOf(const Json& n) { return n["scale"].get<float>(); }
// A node's position, to the dump's rounding.
void expectAt(const Json& n, pe::Vec2 p, float within = 0.01f) {
    EXPECT_NEAR(n["x"].get<float>(), p.x, within) << n.dump();
    EXPECT_NEAR(n["y"].get<float>(), p.y, within) << n.dump();
}
bool active(const Json& n) { return n.value("active", false); }

std::string beardPiece(int k) { return "Beard_Shave_cut" + std::to_string(k) + ".png"; }

class SalonTest : public GameTest {
protected:
    void enter() { enterScene(10); }
    // Enters and waits until the trimmer has slid in.
    void enterSettled() {
        enter();
        game().wait(1.0);
    }

    Json state() { return GameTest::state(); }
    int phase() { return state()["phase"].get<int>(); }
    int activeTool() { return state()["activeTool"].get<int>(); }
    int foam() { return state()["foamOpacity"].get<int>(); }
    pe::Vec2 centreOf(const std::string& image, int nth = 0) { return at(node(image, nth)); }

    int praiseCount() {
        int n = 0;
        for (const std::string& s : sfxNames()) n += static_cast<int>(kPraise.count(s));
        return n;
    }
    int count(const std::string& sound) {
        int n = 0;
        for (const std::string& s : sfxNames()) n += s == sound;
        return n;
    }

    // All ten tufts, by the picture each shows, in creation order.
    std::vector<Json> tufts() {
        std::vector<Json> out;
        Json d = dump();
        for (const Json& n : d["nodes"]) {
            std::string image = n["image"].is_string() ? n["image"].get<std::string>() : "";
            if (image.rfind("hire_cut_demo_", 0) == 0) out.push_back(n);
        }
        return out;
    }

    // A finger point where the held scissors' picture covers `tuftAt` while
    // the tip probe's box meets no tuft (read from the dumped sizes).
    pe::Vec2 scissorsOverTuftWithProbeClear(const std::vector<Json>& all, pe::Vec2 tuftAt) {
        pe::Size blade = box(node("seasor_2.png")).size, probe = box(node("CloseNormal1.png")).size;
        for (float dy = 0; dy < blade.height / 2; dy += 4) {
            for (float dx : {0.f, 20.f, 40.f, 60.f, -20.f, -40.f, -60.f}) {
                for (float sy : {1.f, -1.f}) {
                    pe::Vec2 f = tuftAt + pe::Vec2{dx, sy * dy};
                    pe::Vec2 tip = f - kFingerFromProbe;
                    pe::Rect tipBox{tip.x - probe.width / 2, tip.y - probe.height / 2, probe.width, probe.height};
                    bool clear = true;
                    for (const Json& t : all) clear = clear && !tipBox.intersectsRect(box(t));
                    if (clear && std::abs(dx) < blade.width / 2) return f;
                }
            }
        }
        ADD_FAILURE() << "no spot where the scissors cover the tuft and the probe is clear";
        return tuftAt;
    }

public:  // each helper plays one phase as a player would: pick, drag, lift
    void trimBeard() {
        game().down(centreOf("trimear_btn.png"));
        for (int k = 1; k <= spa::kBeardPieces; ++k) game().move(centreOf(beardPiece(k)));
        game().up(kCentre);
    }
    void applyFoam() {
        game().down(centreOf("tubes_btn.png"));
        game().move(positionOf(node("showPoint.png")));
        game().up(kCentre);
    }
    // `moves` move events over the shaving foam with a tool picked at `button`.
    void stroke(const std::string& button, int moves, bool lift = true) {
        game().down(centreOf(button));
        for (int i = 0; i < moves; ++i) game().move(kCentre + pe::Vec2{static_cast<float>(i % 2) * 4, 50});
        if (lift) game().up(kCentre);
    }
    void spreadFoam() { stroke("seving_brush_btn.png", 126); }
    void shave() { stroke("astro_btn.png", 126); }
    void cutHair() {
        std::vector<pe::Vec2> spots;
        for (const Json& t : tufts()) spots.push_back(positionOf(t) + kFingerFromProbe);
        game().down(centreOf("seasor_btn.png"));
        for (pe::Vec2 p : spots) game().move(p);
        game().up(kCentre);
    }

    // Plays the phases before `until`, each followed by the next tool's arrival.
    void playUntil(int until) {
        const struct Step {
            void (SalonTest::*play)();
            double arrival;  // seconds until the next tool is home
        } steps[] = {{&SalonTest::trimBeard, 1.3},
                     {&SalonTest::applyFoam, 4.3},
                     {&SalonTest::spreadFoam, 1.3},
                     {&SalonTest::shave, 1.3},
                     {&SalonTest::cutHair, 0}};
        for (int p = 1; p < until; ++p) {
            ASSERT_EQ(phase(), p);
            (this->*steps[p - 1].play)();
            ASSERT_EQ(phase(), p + 1) << "phase " << p << " did not complete";
            game().wait(steps[p - 1].arrival);
        }
    }
};

// From the trimmer to the scissors by touches alone: one praise voice per
// phase, the tool-complete burst after every phase but the tubes and the
// scissors, the phase-complete burst 1.2 s after the last cut.
TEST_F(SalonTest, PlaysToTheEndByTouches) {
    enterSettled();
    const struct {
        void (SalonTest::*play)();
        bool toolBurst;
        double arrival;
    } phases[] = {{&SalonTest::trimBeard, true, 1.3},
                  {&SalonTest::applyFoam, false, 4.3},
                  {&SalonTest::spreadFoam, true, 1.3},
                  {&SalonTest::shave, true, 1.3},
                  {&SalonTest::cutHair, false, 0}};
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        game().clearEvents();
        (this->*phases[p - 1].play)();
        EXPECT_EQ(phase(), p + 1);
        EXPECT_EQ(activeTool(), spa::kNoTool);
        EXPECT_EQ(praiseCount(), 1);
        EXPECT_EQ(count("tap.wav"), 1);
        Json burst = node("toolComplete.plist");
        EXPECT_EQ(active(burst), phases[p - 1].toolBurst);
        if (phases[p - 1].toolBurst) {
            expectAt(burst, kCentre);
        }
        EXPECT_FALSE(active(node("PhaseCompleteParticle.plist")));
        game().wait(phases[p - 1].arrival);
    }
    Json s = state();
    EXPECT_EQ(s["beardCut"], spa::kBeardPieces);
    EXPECT_EQ(s["tuftsCut"], spa::kHairTufts);
    EXPECT_EQ(scaleOf(node("beard_mini.png")), 0);
    EXPECT_EQ(s["foamOpacity"], 0) << "the scissors show the foam again, but it is clear";

    game().wait(1.1);
    EXPECT_FALSE(active(node("PhaseCompleteParticle.plist")));
    game().wait(0.15);
    Json finale = node("PhaseCompleteParticle.plist");
    EXPECT_TRUE(active(finale));
    expectAt(finale, kCentre);
    EXPECT_EQ(routedScenes(), std::vector<int>{});  // the scene stays; nothing routes on
}

// No guard but the box: the trimmer is taken while it is still sliding in.
TEST_F(SalonTest, TheTrimmerIsPickedWhileSlidingIn) {
    enter();
    Json button = node("trimear_btn.png");
    ASSERT_GT(button["x"].get<float>(), kHome.x + 100) << "the button should still be on its way";
    game().down(at(button));
    EXPECT_EQ(activeTool(), spa::kTrimmer);
    button = node("trimear_btn.png");
    EXPECT_EQ(scaleOf(button), 0);
    EXPECT_EQ(button["actions"], 0);
    Json tool = node("trimear_move.png");
    EXPECT_EQ(scaleOf(tool), 1);
    expectAt(tool, kHome);
}

// One move whose box meets two pieces cuts both; a jump that passes over a
// piece between two move events leaves it; a cut piece falls straight down
// from where it was, 2000 below.
TEST_F(SalonTest, TheTrimmerCutsWhatItsBoxMeetsInAMoveEvent) {
    enterSettled();
    game().down(centreOf("trimear_btn.png"));
    // Just left of piece 5, where piece 6 lies under it too and piece 4 is out of reach.
    const Json before = node(beardPiece(5));
    pe::Rect five = box(before);
    game().move({five.getMinX() - 15, five.getMidY()});
    std::vector<int> cut;
    for (int k = 1; k <= spa::kBeardPieces; ++k)
        if (node(beardPiece(k))["tag"] == spa::kCut) cut.push_back(k);
    EXPECT_EQ(cut, (std::vector<int>{5, 6}));

    // Far left of the face to far right of it at the height of piece 3: it is skipped.
    pe::Vec2 p3 = centreOf(beardPiece(3));
    game().move({40, p3.y});
    game().move({730, p3.y});
    EXPECT_EQ(node(beardPiece(3))["tag"], -1);
    EXPECT_EQ(state()["beardCut"], 2);

    game().wait(2.1);
    Json fallen = node(beardPiece(5));
    EXPECT_NEAR(fallen["x"].get<float>(), before["x"].get<float>(), 0.01);
    EXPECT_NEAR(fallen["y"].get<float>(), before["y"].get<float>() - 2000, 0.01);
    EXPECT_EQ(phase(), 1);
}

// The tufts are cut by the tip probe 80 left of and 30 above the finger: the
// scissors' own picture over a tuft cuts nothing. A cut tuft falls 2000
// straight down while the scissors snip twice (0.5 s a frame).
TEST_F(SalonTest, TuftsAreCutByTheTipProbe) {
    enterSettled();
    playUntil(5);
    std::vector<Json> all = tufts();
    ASSERT_EQ(all.size(), static_cast<size_t>(spa::kHairTufts));
    const Json& tuft = all[9];  // the rightmost, alone at its side
    pe::Vec2 tuftAt = positionOf(tuft);

    // Picked, the scissors lie under the finger with the probe beside them.
    pe::Vec2 pickedAt = centreOf("seasor_btn.png");
    game().down(pickedAt);
    expectAt(node("seasor_2.png"), pickedAt);
    expectAt(node("CloseNormal1.png"), pickedAt - kFingerFromProbe);
    pe::Vec2 finger = scissorsOverTuftWithProbeClear(all, tuftAt);
    game().move(finger);
    EXPECT_TRUE(box(node("seasor_2.png")).containsPoint(tuftAt)) << "the scissors lie on the tuft";
    EXPECT_EQ(state()["tuftsCut"], 0);
    Json probe = node("CloseNormal1.png");
    expectAt(probe, finger - kFingerFromProbe);
    EXPECT_EQ(probe["opacity"], 0);

    game().move(tuftAt + kFingerFromProbe);
    EXPECT_EQ(tufts()[9]["tag"], spa::kCut);
    EXPECT_EQ(state()["tuftsCut"], 1);
    const struct {
        double at;
        const char* picture;
    } snips[] = {{0.25, "seasor_1.png"}, {0.75, "seasor_2.png"}, {1.25, "seasor_1.png"}, {1.75, "seasor_2.png"}};
    double start = game().time();
    for (const auto& s : snips) {
        game().wait(start + s.at - game().time());
        EXPECT_TRUE(findNode(s.picture).has_value()) << s.at << " s";
    }
    game().wait(start + 2.1 - game().time());
    Json fallen = tufts()[9];
    expectAt(fallen, tuftAt - pe::Vec2{0, 2000});
    EXPECT_EQ(node("seasor_2.png")["actions"], 0);
}

// The shaving brush raises the foam by 2 per move that overlaps it: 125
// moves reach 250, the 126th completes; moves beside the foam count nothing
// and lifting keeps the reached opacity. The razor lowers foam and stubble
// by 2: after 125 the stubble stands at 5 and is still shown; the 126th
// hides it at that opacity.
TEST_F(SalonTest, BrushAndRazorCountOverlappingMoves) {
    enterSettled();
    playUntil(3);
    game().down(centreOf("seving_brush_btn.png"));
    game().move({700, 700});  // beside the foam
    EXPECT_EQ(foam(), 0);
    game().up(kCentre);
    game().wait(0.3);  // the button is back
    stroke("seving_brush_btn.png", 60);
    EXPECT_EQ(foam(), 120);
    EXPECT_EQ(scaleOf(node("boy_face_foam_drop.png")), 0) << "the first stroke hides the blob";
    game().wait(0.5);
    stroke("seving_brush_btn.png", 65, false);
    EXPECT_EQ(foam(), 250);
    EXPECT_EQ(phase(), 3);
    game().move(kCentre + pe::Vec2{0, 50});
    EXPECT_EQ(phase(), 4);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().up(kCentre);
    game().wait(1.3);

    stroke("astro_btn.png", 125, false);
    EXPECT_EQ(foam(), 0);
    Json stubble = node("beard_mini.png");
    EXPECT_EQ(stubble["opacity"], 5);
    EXPECT_EQ(scaleOf(stubble), 1);
    EXPECT_EQ(phase(), 4);
    game().move(kCentre + pe::Vec2{0, 50});
    EXPECT_EQ(phase(), 5);
    stubble = node("beard_mini.png");
    EXPECT_EQ(stubble["opacity"], 5);
    EXPECT_EQ(scaleOf(stubble), 0);
    EXPECT_EQ(scaleOf(node("boy_face_foam.png")), 0);
}

// The target grows into view while the tubes are dragged; the blob appears
// only when they reach it and grows for 3 s; the shaving brush sets off at
// 3.2 s and is home at 4.2 s.
TEST_F(SalonTest, TheTubesGrowTheBlobAndTheBrushArrivesAfterIt) {
    enterSettled();
    playUntil(2);
    game().down(centreOf("tubes_btn.png"));
    game().move({650, 300});
    game().frames(30);
    EXPECT_GT(scaleOf(node("showPoint.png")), 0.3f);
    EXPECT_EQ(scaleOf(node("boy_face_foam_drop.png")), 0);
    EXPECT_EQ(phase(), 2);

    game().move(positionOf(node("showPoint.png")));
    ASSERT_EQ(phase(), 3);
    const double metAt = game().time();
    EXPECT_EQ(scaleOf(node("showPoint.png")), 0);
    Json blob = node("boy_face_foam_drop.png");
    expectAt(blob, kCentre + pe::Vec2{-68, 56});
    const struct {
        double at;
        float blobScale;
        float brushX;
    } marks[] = {{1.5, 0.5f, 1536}, {3.1, 1, 1536}, {3.7, 1, 960}, {4.25, 1, 384}};
    for (const auto& m : marks) {
        game().wait(metAt + m.at - game().time());
        EXPECT_NEAR(scaleOf(node("boy_face_foam_drop.png")), m.blobScale, 0.02) << m.at << " s";
        EXPECT_NEAR(node("seving_brush_btn.png")["x"].get<float>(), m.brushX, 20) << m.at << " s";
    }
    game().up(kCentre);
}

// Lifting a tool puts it back (home, hidden) and brings its button back
// hopping after 0.2 s; the phase keeps what was cut. A cancelled touch
// puts the tool back as lifting the finger does.
TEST_F(SalonTest, ReleasingOrCancellingPutsTheToolBackAndKeepsProgress) {
    enterSettled();
    game().down(centreOf("trimear_btn.png"));
    game().move(centreOf(beardPiece(1)));
    const int cut = state()["beardCut"].get<int>();
    ASSERT_GE(cut, 1);
    game().up(kCentre);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().wait(0.3);
    Json tool = node("trimear_move.png"), button = node("trimear_btn.png");
    EXPECT_EQ(scaleOf(tool), 0);
    expectAt(tool, kHome);
    EXPECT_EQ(scaleOf(button), 1);
    EXPECT_GT(button["actions"].get<int>(), 0) << "the hint bounce";
    EXPECT_EQ(state()["beardCut"], cut);

    game().wait(1.0);
    game().down(centreOf("trimear_btn.png"));
    game().cancel(kCentre);
    EXPECT_EQ(activeTool(), spa::kNoTool);
    game().down({700, 700});  // no button here
    game().move(centreOf(beardPiece(2)));
    EXPECT_EQ(state()["beardCut"], cut) << "no trimmer is held";
    game().up({700, 700});
    game().wait(0.3);
    EXPECT_EQ(scaleOf(node("trimear_move.png")), 0);
    EXPECT_EQ(scaleOf(node("trimear_btn.png")), 1);
}

// Previous leads to the boy's back spa and next to his face spa, in every
// phase; each item sounds the tap first.
TEST_F(SalonTest, NavigationInEveryPhase) {
    const struct {
        int tag;
        const char* image;
        int to;
    } items[] = {{0, "setting_btn.png", 2}, {1, "right_btn.png", 9}, {2, "left_btn.png", 11}};
    for (int phase : {1, 5}) {
        for (const auto& item : items) {
            SCOPED_TRACE(std::string(item.image) + " in phase " + std::to_string(phase));
            enterSettled();
            playUntil(phase);
            game().clearEvents();
            Json mi = node(item.image);
            ASSERT_EQ(mi["tag"], item.tag);
            game().tap(at(mi));
            EXPECT_EQ(routedScenes(), std::vector<int>{item.to});
            std::vector<std::string> sounds = sfxNames();
            ASSERT_FALSE(sounds.empty());
            EXPECT_EQ(sounds.front(), "tap.wav");
        }
    }
}

// A finished tool's button shows again and slides away to the left; a touch
// on it on its way out takes nothing up and ends no phase a second time.
TEST_F(SalonTest, AFinishedToolIsNotTakenUpWhileItLeaves) {
    const struct {
        int phase;
        void (SalonTest::*play)();
        const char* button;
        double halfwayOut;  // seconds from the completion
    } cases[] = {{1, &SalonTest::trimBeard, "trimear_btn.png", 0.7},
                 {2, &SalonTest::applyFoam, "tubes_btn.png", 3.7},
                 {3, &SalonTest::spreadFoam, "seving_brush_btn.png", 0.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        enterSettled();
        playUntil(c.phase);
        if (HasFatalFailure()) return;
        (this->*c.play)();
        game().wait(c.halfwayOut);
        Json leaving = node(c.button);
        ASSERT_EQ(scaleOf(leaving), 1) << "the button should be on its way out";
        game().clearEvents();
        game().down(at(leaving));
        game().move(at(leaving) + pe::Vec2{5, 0});
        game().up(at(leaving) + pe::Vec2{5, 0});
        EXPECT_EQ(activeTool(), spa::kNoTool);
        EXPECT_EQ(phase(), c.phase + 1);
        EXPECT_EQ(praiseCount(), 0);
    }
}

}  // namespace
}  // namespace game_test


// The game's own sounds over a whole activity played by touches: each
// tool's working sound starts with a move that changes what the scene shows
// (a layer fading, a drop wiped, a point counted, the bar draining, a stroke
// drawn) and is silent within 0.15 s of the last such move; one loop at a
// time; the end burst's fanfare; and nothing at all with the sound effects off.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/GameHooks.h"
#include "autoplay/Player.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "overlays/Sounds.h"

namespace {

using Json = pe::trace::Object;
constexpr double kSilentWithin = 0.15;
constexpr double kTraceTimeStep = 0.001;  // the trace's times are rounded to milliseconds

struct ActivitySounds {
    int scene;
    const char* name;
    std::set<std::string> sounds;  // every one of them plays in the activity
    bool fanfare;                  // a care activity's end burst
};

const std::set<std::string> kBackSpa = {sounds::kSquish, sounds::kWater, sounds::kRub,
                                        sounds::kClack,  sounds::kBrush, sounds::kSteam};
const std::set<std::string> kFiveTools = {sounds::kSquish, sounds::kWater, sounds::kRub, sounds::kBrush,
                                          sounds::kSteam};
const std::set<std::string> kWardrobe = {sounds::kWhoosh, sounds::kSparkle};

const ActivitySounds kActivities[] = {
    {4, "girl back spa", kBackSpa, true},
    {9, "boy back spa", kBackSpa, true},
    {3, "girl face spa", kFiveTools, true},
    {11, "boy face spa", kFiveTools, true},
    {5, "girl hand spa", kFiveTools, true},
    {6, "girl leg spa", kFiveTools, true},
    {10, "boy salon", {sounds::kBuzz, sounds::kSquirt, sounds::kSquish, sounds::kRazor, sounds::kSnip}, true},
    {7, "girl make-up", kWardrobe, false},
    {8, "girl dress-up", kWardrobe, false},
    {12, "boy dress-up", kWardrobe, false},
};

// What the scene shows that care changes: every node's opacity, visibility
// and tag, a bar's percentage and a canvas's drawings (not where things are,
// nor their size: tools follow the finger and buttons bounce).
std::uint64_t sceneFigures(const pe::Node* n, std::uint64_t h = 1469598103934665603ull) {
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(n->getOpacity());
    mix(n->isVisible());
    mix(static_cast<std::uint64_t>(n->getTag()));
    if (auto* bar = dynamic_cast<const pe::ProgressTimer*>(n)) mix(static_cast<std::uint64_t>(bar->getPercentage() * 100));
    if (auto* canvas = dynamic_cast<const pe::RenderTexture*>(n)) mix(canvas->drawings());
    for (const pe::Node* child : n->getChildren()) h = sceneFigures(child, h);
    return h;
}

class WorkingSounds : public ::testing::TestWithParam<ActivitySounds> {
protected:
    // Plays the activity of `a` from the router; progress times are the
    // times of the moves before each frame after which the scene's figures differ.
    void play(const ActivitySounds& a, bool effects) {
        pe::HeadlessOptions options;
        options.echoLogToStderr = false;
        options.seed = 7;
        options.afterFrame = [this] {
            pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
            if (!scene) return;
            std::uint64_t now = sceneFigures(scene);
            if (now != figures_) progress_.push_back(frameStart_);
            figures_ = now;
            frameStart_ = pe::Director::getInstance()->getTotalTime();  // the moves before the next frame come now
        };
        session_ = std::make_unique<pe::HeadlessSession>(options, gameHeadlessHooks());
        // The player clears the session's events as it looks: the sounds are kept here.
        session_->setEventCallback([this](const Json& e) {
            if (e["ev"] == "feel") feel_.push_back(e);
        });
        if (!effects) session_->setStored("isSFXEnable", "isSFXEnablefalse");
        session_->start();
        autoplay::Player player(*session_);
        ASSERT_TRUE(player.enterByRouter(a.scene));
        autoplay::ActivityResult result = player.play(*autoplay::activityOfScene(a.scene), 0);
        ASSERT_TRUE(result.finished()) << result.stuck;
        session_->wait(5.0);  // the end burst has played
    }
    const std::vector<Json>& feel() const { return feel_; }
    double lastProgressBy(double t) const {
        double last = -1;
        for (double p : progress_)
            if (p <= t + kTraceTimeStep / 2) last = p;
        return last;
    }

    std::unique_ptr<pe::HeadlessSession> session_;
    std::vector<double> progress_;
    std::vector<Json> feel_;
    std::uint64_t figures_ = 0;
    double frameStart_ = 0;
};

TEST_P(WorkingSounds, StartWithProgressAndAreSilentSoonAfterItStops) {
    const ActivitySounds& a = GetParam();
    play(a, true);
    std::set<std::string> played;
    std::string playing;
    int fanfares = 0;
    for (const Json& e : feel()) {
        std::string name = e["name"], op = e["op"];
        double t = e["t"];
        played.insert(name);
        if (name == sounds::kFanfare) ++fanfares;
        if (op == "start") {
            EXPECT_EQ(playing, "") << "two loops at once at t=" << t;
            playing = name;
            EXPECT_NEAR(lastProgressBy(t), t, kTraceTimeStep / 2) << name << " started at t=" << t << " on a move that changed nothing";
        } else if (op == "stop") {
            EXPECT_EQ(playing, name) << "t=" << t;
            playing.clear();
            double last = lastProgressBy(t);
            EXPECT_LE(t + GameController::kWorkingFade - last, kSilentWithin + kTraceTimeStep / 2)
                << name << " still heard at t=" << t + GameController::kWorkingFade << ", last progress t=" << last;
        }
    }
    EXPECT_EQ(playing, "") << "a loop left playing";
    for (const std::string& s : a.sounds) EXPECT_TRUE(played.contains(s)) << s << " never played";
    EXPECT_EQ(fanfares, a.fanfare ? 1 : 0);

    // The engine was asked to fade every loop out, each in the controller's fade.
    auto* rec = dynamic_cast<pe::RecordingAudio*>(&pe::audio());
    ASSERT_TRUE(rec);
    for (const pe::AudioCall& c : rec->calls())
        if (c.op == "fade_sound") EXPECT_FLOAT_EQ(c.seconds, GameController::kWorkingFade);
}

INSTANTIATE_TEST_SUITE_P(EachActivity, WorkingSounds, ::testing::ValuesIn(kActivities),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(WorkingSounds, TheEffectsSwitchSilencesThemAll) {
    play(kActivities[0], false);
    EXPECT_TRUE(feel().empty());
    auto* rec = dynamic_cast<pe::RecordingAudio*>(&pe::audio());
    ASSERT_TRUE(rec);
    for (const pe::AudioCall& c : rec->calls()) EXPECT_NE(c.op, "start_sound");
}

}  // namespace

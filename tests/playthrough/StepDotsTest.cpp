// The step dots over a whole care activity played by touches: one dot a
// phase of the chain's play, each filling as its phase ends with the pop's
// sound, all full at the end; never a node, never in a photo, clear of the
// buttons; the pop stilled in calm mode and its sound gone with the effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "autoplay/Player.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "overlays/Photo.h"
#include "overlays/Sounds.h"
#include "spa/SpaScene.h"

namespace {

using Json = pe::trace::Object;

std::vector<int> careScenes() {
    std::vector<int> out;
    for (const autoplay::ActivitySpec& a : autoplay::activityChain())
        if (!a.wardrobe()) out.push_back(a.scene);
    return out;
}

const spa::SpaScene* runningCareScene() {
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<const spa::SpaScene*>(scene->getChildren()[0]);
}

// The node of the running scene's tree that the dots adorn.
const pe::Node* hostOf(const pe::Node* n, const pe::Node* dot) {
    const auto& a = n->getAdornments();
    if (std::find(a.begin(), a.end(), dot) != a.end()) return n;
    for (const pe::Node* c : n->getChildren())
        if (const pe::Node* h = hostOf(c, dot)) return h;
    return nullptr;
}

struct Settings {
    bool effects = true;
    bool calm = false;
};

class StepDots : public ::testing::TestWithParam<int> {
protected:
    void play(int scene, Settings s) {
        pe::HeadlessOptions options;
        options.echoLogToStderr = false;
        options.seed = 7;
        options.afterFrame = [this] { watchDots(); };
        session_ = std::make_unique<pe::HeadlessSession>(options, gameHeadlessHooks());
        session_->setEventCallback([this](const Json& e) {
            if (e["ev"] == "steps") steps_.push_back(e);
            if (e["ev"] == "feel" && e["name"] == sounds::kDotPop) pops_.push_back(e["t"].get<double>());
        });
        if (!s.effects) session_->setStored("isSFXEnable", "isSFXEnablefalse");
        if (s.calm) session_->setStored("calmMode", "calmModetrue");
        session_->start();
        autoplay::Player player(*session_);
        ASSERT_TRUE(player.enterByRouter(scene));
        result_ = player.play(*autoplay::activityOfScene(scene), 0);
        ASSERT_TRUE(result_.finished()) << result_.stuck;
        session_->wait(5.0);  // the end burst has played and the camera shows
    }

    // Each frame: the largest a filled dot has been drawn, and how many were filled.
    void watchDots() {
        const spa::SpaScene* s = runningCareScene();
        if (!s || !s->stepDots()) return;
        const steps::StepDots& dots = *s->stepDots();
        for (int i = 0; i < dots.filled(); ++i) largestFilled_ = std::max(largestFilled_, dots.dots()[i]->getScaleX());
        if (dots.filled() > 0) smallestFilled_ = std::min(smallestFilled_, dots.dots()[dots.filled() - 1]->getScaleX());
    }

    std::unique_ptr<pe::HeadlessSession> session_;
    autoplay::ActivityResult result_;
    std::vector<Json> steps_;
    std::vector<double> pops_;
    float largestFilled_ = 0, smallestFilled_ = 1e9f;
};

TEST_P(StepDots, FillOneAPhaseWithAPopAndAreFullAtTheEnd) {
    play(GetParam(), {});
    const int phases = static_cast<int>(autoplay::activityOfScene(GetParam())->phases.size());
    ASSERT_FALSE(steps_.empty());
    EXPECT_EQ(steps_[0]["done"], 0) << "every dot empty as the activity opens";
    ASSERT_EQ(static_cast<int>(steps_.size()), phases + 1) << "one fill a phase";
    for (int k = 0; k <= phases; ++k) {
        EXPECT_EQ(steps_[k]["of"], phases) << "a dot for each phase of the chain's play";
        EXPECT_EQ(steps_[k]["done"], k) << "the dots fill one at a time, in order";
    }
    ASSERT_EQ(static_cast<int>(pops_.size()), phases) << "a pop sound for each dot";
    for (int k = 1; k <= phases; ++k) EXPECT_DOUBLE_EQ(pops_[k - 1], steps_[k]["t"].get<double>());

    const spa::SpaScene* scene = runningCareScene();
    ASSERT_TRUE(scene && scene->stepDots());
    const steps::StepDots& dots = *scene->stepDots();
    EXPECT_EQ(dots.filled(), phases);
    EXPECT_EQ(scene->progress().done, phases);
    EXPECT_GT(largestFilled_, smallestFilled_ * 1.2f) << "a filling dot pops";

    // Never a node, never in a photo: they adorn a node photos leave out.
    const pe::Node* host = hostOf(pe::Director::getInstance()->getRunningScene(), dots.dots()[0]);
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(photo::shows(host));
    const Json d = session_->dump();
    for (const Json& n : d["nodes"]) {
        if (n["kind"] != "item" && n["kind"] != "button") continue;
        const auto& b = n["box"];
        const pe::Rect box(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
        for (const pe::Sprite* dot : dots.dots())
            EXPECT_FALSE(box.intersectsRect(dot->getBoundingBox())) << n["image"] << " lies on a dot";
    }
}

INSTANTIATE_TEST_SUITE_P(EachCareActivity, StepDots, ::testing::ValuesIn(careScenes()),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

// The switches of the game's own layers: calm mode fills a dot without its
// pop, the effects switch silences the pop; the dots fill all the same.
TEST_F(StepDots, CalmModeStillsThePopAndTheEffectsSwitchSilencesIt) {
    play(3, {.effects = false, .calm = true});
    EXPECT_TRUE(pops_.empty());
    ASSERT_FALSE(steps_.empty());
    EXPECT_EQ(steps_.back()["done"], steps_.back()["of"]);
    EXPECT_FLOAT_EQ(largestFilled_, smallestFilled_) << "a filled dot keeps its size";
}

}  // namespace

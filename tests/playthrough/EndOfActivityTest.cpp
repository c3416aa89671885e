// What an activity shows once it is over: the camera button appears (on a
// care scene only then; on a wardrobe from the start) on a free spot, and
// after the end burst the item that leads on bounces until it is pressed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/ActivityChain.h"
#include "app/GameHooks.h"
#include "autoplay/Player.h"

namespace {

using Json = pe::trace::Object;

struct Ending {
    int scene;
    int leadTag;    // the navigation item that bounces: 2 next activity, 0 the strip
    int leadsTo;    // where it goes
};

// Every activity of the chain leads on to the next; the last to the strip.
std::vector<Ending> endings() {
    std::vector<Ending> out;
    for (const activities::Activity& a : activities::chain()) {
        const int next = activities::nextOf(a.scene);
        out.push_back(next == activities::kNone ? Ending{a.scene, activities::kNavActivities, scenes::kLevel}
                                                : Ending{a.scene, activities::kNavNext, next});
    }
    return out;
}

// Pictures a button may lie on: the backdrop, the footer shelf and the side panel.
const std::set<std::string> kUnderlays = {"futter_panel.png", "mackup_psside_penal.png"};

Json leadItem(const Json& dump, int tag) {
    for (const Json& n : dump["nodes"])
        if (n["kind"] == "item" && n["tag"] == tag) return n;
    return Json();
}

Json camera(const Json& dump) {
    for (const Json& n : dump["nodes"])
        if (n["image"] == "camera_btn.png") return n;
    return Json();
}

bool meets(const Json& a, const Json& b) {
    const auto& p = a["box"];
    const auto& q = b["box"];
    return p[0].get<float>() < q[0].get<float>() + q[2].get<float>() && q[0].get<float>() < p[0].get<float>() + p[2].get<float>() &&
           p[1].get<float>() < q[1].get<float>() + q[3].get<float>() && q[1].get<float>() < p[1].get<float>() + p[3].get<float>();
}

bool inside(const Json& a, const Json& b) {
    const auto& p = a["box"];
    const auto& q = b["box"];
    return p[0].get<float>() >= q[0].get<float>() && p[1].get<float>() >= q[1].get<float>() &&
           p[0].get<float>() + p[2].get<float>() <= q[0].get<float>() + q[2].get<float>() &&
           p[1].get<float>() + p[3].get<float>() <= q[1].get<float>() + q[3].get<float>();
}

// Every shown node the player would see that the camera's box meets: not the
// backdrop (full-window pictures), not what lies hidden under the shelf or
// panel the camera stands on (drawn before it), not the camera itself.
std::vector<std::string> nodesUnderCamera(const Json& dump) {
    const Json cam = camera(dump);
    const float width = dump["nodes"][0]["box"][2];
    const Json& all = dump["nodes"];
    size_t from = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]["image"].is_string() && kUnderlays.count(all[i]["image"].get<std::string>()) && inside(cam, all[i]))
            from = i + 1;
    std::vector<std::string> under;
    for (size_t i = from; i < all.size(); ++i) {
        const Json& n = all[i];
        if (n["kind"] != "sprite" && n["kind"] != "item" && n["kind"] != "button" && n["kind"] != "label") continue;
        if (!n["visible"].get<bool>() || n["scale"].get<float>() == 0 || n["opacity"].get<int>() == 0) continue;
        const std::string image = n["image"].is_string() ? n["image"].get<std::string>() : "";
        if (image == "camera_btn.png" || image == "ftheSpr.png" || kUnderlays.count(image)) continue;
        if (n["box"][2].get<float>() >= width) continue;
        if (meets(cam, n)) under.push_back(image);
    }
    return under;
}

class EndOfActivity : public ::testing::TestWithParam<std::tuple<Ending, const char*>> {};

TEST_P(EndOfActivity, TheCameraAppearsAndTheWayOnBouncesOnlyAfterTheEnd) {
    const auto& [ending, screen] = GetParam();
    const autoplay::ActivitySpec* activity = autoplay::activityOfScene(ending.scene);
    ASSERT_TRUE(activity);
    pe::HeadlessOptions options;
    options.echoLogToStderr = false;
    options.seed = 7;
    int w = 0, h = 0;
    std::sscanf(screen, "%dx%d", &w, &h);
    options.screen = {static_cast<float>(w), static_cast<float>(h)};
    pe::HeadlessSession session(options, gameHeadlessHooks());
    session.start();
    autoplay::Player player(session);
    ASSERT_TRUE(player.enterByRouter(ending.scene));

    Json before = session.snapshot();
    EXPECT_EQ(leadItem(before, ending.leadTag)["actions"], 0) << "no nudge before the end";
    EXPECT_EQ(camera(before).is_object(), activity->wardrobe()) << "a care scene shows the camera only at its end";

    autoplay::ActivityResult result = player.play(*activity, 0);
    ASSERT_TRUE(result.finished()) << result.stuck;
    session.wait(5.0);  // the end burst (up to 3 s after the last phase) has played

    Json after = session.snapshot();
    ASSERT_TRUE(camera(after).is_object());
    EXPECT_GE(camera(after)["box"][2].get<float>(), 90);
    EXPECT_EQ(nodesUnderCamera(after), std::vector<std::string>{});
    Json lead = leadItem(after, ending.leadTag);
    EXPECT_GT(lead["actions"].get<int>(), 0) << "the way on bounces";
    std::set<float> heights;
    for (int i = 0; i < 6; ++i) {
        session.frames(6);
        heights.insert(leadItem(session.snapshot(), ending.leadTag)["y"].get<float>());
    }
    EXPECT_GT(heights.size(), 1u) << "it hops";

    // Pressing it leads on, on its resting box even while it is in the air:
    // a tap 3 points above the box's bottom edge, with the item 5 or more up.
    const Json resting = leadItem(before, ending.leadTag);
    const float restY = resting["y"].get<float>(), bottom = resting["box"][1].get<float>();
    for (int i = 0; i < 60 && leadItem(session.snapshot(), ending.leadTag)["y"].get<float>() < restY + 5; ++i)
        session.frames(1);
    ASSERT_GE(leadItem(session.snapshot(), ending.leadTag)["y"].get<float>(), restY + 5);
    session.clearEvents();
    session.tap({lead["x"].get<float>(), bottom + 3});
    session.wait(0.1);
    EXPECT_EQ(session.snapshot()["n"], ending.leadsTo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndOfActivity,
    ::testing::Combine(::testing::ValuesIn(endings()), ::testing::Values("768x1024", "1080x2340")),
    [](const auto& info) {
        std::string screen = std::get<1>(info.param);
        return "scene" + std::to_string(std::get<0>(info.param).scene) + "_" + screen.substr(0, screen.find('x'));
    });

}  // namespace

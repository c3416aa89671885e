// The bedtime timer: after the minutes of play set in the grown-ups' corner
// the step in progress may finish (a minute at most), then the goodnight
// shows and stays; only the gate leaves it; a relaunch within the hour
// shows it again. No countdown is ever seen.
#include <chrono>
#include <string>
#include <vector>

#include "GateAnswers.h"
#include "ScreenFixture.h"
#include "app/GameController.h"
#include "overlays/Goodnight.h"

namespace game_test {
namespace {

constexpr int kGirlBackSpa = 4;

class GoodnightTest : public ScreenTest {
protected:
    void TearDown() override {
        GameController::setClock({});
        ScreenTest::TearDown();
    }
    bool shows() { return state().value("goodnight", false); }
    void startWithTimer(int minutes) {
        preset({{"windDownMinutes", std::to_string(minutes)}});
        launchToMainScreen();
    }
};

TEST_F(GoodnightTest, TenMinutesOfPlayEndOnTheGoodnightOnceTheStepIsDone) {
    startWithTimer(10);
    game().route(kGirlBackSpa);
    game().wait(600 - 2.0);
    EXPECT_FALSE(shows());
    game().wait(30);
    EXPECT_FALSE(shows()) << "the step in progress may finish";
    game().clearEvents();
    game().wait(32);
    EXPECT_TRUE(shows()) << "at most a minute more";
    ASSERT_EQ(events("goodnight").size(), 1u);
    EXPECT_EQ(events("goodnight")[0]["op"], "show");
    EXPECT_LE(events("goodnight")[0]["t"].get<double>(), 600 + goodnight::kGraceSeconds + 1);
    EXPECT_NE(stored("goodnightAt"), "<absent>");
    for (const Json& l : allNodes())
        if (l["kind"] == "label") EXPECT_EQ(l["text"].get<std::string>().find_first_of("0123456789"), std::string::npos)
            << "no countdown: " << l["text"];

    // It stays: touches and keys do nothing, time changes nothing.
    game().clearEvents();
    game().tap({384, 250});
    game().drag({100, 300}, {600, 700}, 10);
    game().keyBack();
    game().wait(120);
    EXPECT_TRUE(routedScenes().empty());
    EXPECT_TRUE(shows());
}

TEST_F(GoodnightTest, AChangeOfScreenAfterTheTimeEndsTheStepAtOnce) {
    startWithTimer(10);
    game().route(kGirlBackSpa);
    game().wait(601);
    EXPECT_FALSE(shows());
    game().route(2);  // the activity is left: the step is done
    game().wait(1.5);
    EXPECT_TRUE(shows());
}

TEST_F(GoodnightTest, OnlyTheGateLeavesItAndARelaunchWithinTheHourShowsItAgain) {
    startWithTimer(10);
    game().wait(601);  // on the main screen nothing is in progress
    ASSERT_TRUE(shows());
    // Relaunched 59 minutes later it shows again; 61 minutes later it does not.
    const auto then = GameController::now();
    for (int minutes : {59, 61}) {
        SCOPED_TRACE(minutes);
        GameController::setClock([then, minutes] { return then + std::chrono::minutes(minutes); });
        launchToMainScreen();
        EXPECT_EQ(shows(), minutes < 60);
        if (minutes < 60) {
            // Its own way out, past the gate.
            Json shown = dump();
            std::vector<Json> ways;
            for (const Json& n : shown["nodes"])
                if (n["kind"] == "label" && n.value("text", "") == "Grown-ups") ways.push_back(n);
            ASSERT_FALSE(ways.empty());
            game().tap(at(ways.back()));
            game().wait(0.4);
            for (const Json& key : gateAnswerKeys(dump(), true)) game().tap(at(key));
            game().wait(0.3);
            EXPECT_FALSE(shows());
            EXPECT_EQ(stored("goodnightAt"), "0");
        }
    }
}

TEST_F(GoodnightTest, WithTheTimerOffNothingEverShows) {
    launchToMainScreen();
    game().route(kGirlBackSpa);
    game().wait(3700);
    EXPECT_FALSE(shows());
    EXPECT_TRUE(events("goodnight").empty());
}

}  // namespace
}  // namespace game_test

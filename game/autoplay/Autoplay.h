// `pimbrella --headless --autoplay [--only N] [--render --shots DIR] [--screen WxH]
// [--store FILE] [--seed N]`: plays the whole game by touches, from the
// splash through the chain of activities, and prints a row per activity.
// With --shots, a picture of each screen on the way and of every phase, and
// a contact sheet of them; --screen WxH picks the screen's pixels.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Player.h"
#include "engine/host/Headless.h"

namespace autoplay {

struct AutoplayOptions {
    std::optional<int> only;                     // just the activity of this scene number, entered by the router
    std::optional<std::filesystem::path> shots;  // a picture per screen and completed phase, and the contact sheet
};

struct AutoplayReport {
    std::vector<std::string> refused;            // why the chain cannot be played (nothing was): by row
    bool reachedFirstActivity = false;
    std::vector<ScreenShot> screens;             // the front screens' pictures (with shots)
    std::vector<ActivityResult> activities;      // every activity asked for, played or not
    std::optional<std::filesystem::path> contactSheet;
    double gameSeconds = 0;
    double wallSeconds = 0;

    bool allFinished() const;
};

// Plays on a session that has not been started yet; refuses, starting
// nothing, while a row of the chain has no play.
AutoplayReport playGame(pe::HeadlessSession& session, const AutoplayOptions& options);
// The table of rows, a total and the speed against real time.
void printReport(std::ostream& out, const AutoplayReport& report);
// The contact sheet's file in the shots folder.
std::filesystem::path contactSheetFile(const std::filesystem::path& shotsDir);

}  // namespace autoplay

// The command line; 0 only when every activity reached its end, 1 when one
// did not, 2 for bad options or a chain it cannot play.
int runAutoplayCommandLine(const std::vector<std::string>& args);

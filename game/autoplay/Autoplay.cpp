/*
 * Runs the game headless from the command line and turns the play into a printed table, optional
 * pictures and an exit status. runAutoplayCommandLine reads the arguments, opens the session and
 * hands both to playGame, which drives a Player through the chosen activities and fills one
 * AutoplayReport. Everything after the play works from that report: writeSheet lays its pictures
 * out as a contact sheet, printReport makes the table, and allFinished decides between status 0
 * and 1. The report gets a row for each activity asked for before the session starts, so a play
 * that breaks off still shows what was left.
 */
#include "autoplay/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/ActivityChain.h"
#include "app/GameHooks.h"
#include "app/SceneRegistry.h"
#include "autoplay/ContactSheet.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/io/Assets.h"

namespace autoplay {

namespace {

// Compares addresses, not contents, so `a` must be an element of activityChain() itself; a copy of
// a row matches nothing and gets index 0.
int chainIndexOf(const ActivitySpec& a) {
    auto chain = activityChain();
    for (size_t i = 0; i < chain.size(); ++i)
        if (&chain[i] == &a) return static_cast<int>(i);
    return 0;
}

// What a row shows for an activity the player never reached.
ActivityResult notReached(const ActivitySpec& a) {
    ActivityResult r;
    r.scene = a.scene;
    r.name = a.name;
    // The phases are listed with done still false, so they count in the total. A wardrobe has no
    // phases in its spec, so an unreached one adds nothing to the total, and finished() is false
    // for it because its list is empty.
    for (const PhaseSpec& p : a.phases) r.phases.emplace_back(p.name);
    return r;
}

// One row for the front screens, if any were pictured, then one row per activity. An activity
// without pictures still gets its row, with no cells in it.
std::vector<SheetRow> sheetRows(const AutoplayReport& report) {
    std::vector<SheetRow> rows;
    if (!report.screens.empty()) {
        SheetRow row{"screens", {}};
        for (const ScreenShot& s : report.screens) row.cells.push_back({s.file, s.name});
        rows.push_back(std::move(row));
    }
    for (const ActivityResult& a : report.activities) {
        SheetRow row{a.name + " (" + std::to_string(a.scene) + ")", {}};
        if (a.startShot) row.cells.push_back({*a.startShot, "0 start"});
        int n = 0;
        for (const PhaseResult& p : a.phases) {
            // Counts a phase even when it has no picture, so captions keep the phase's real
            // number: if phase 2 of 3 was not pictured, the captions read 1 and 3.
            ++n;
            if (p.shot) row.cells.push_back({*p.shot, std::to_string(n) + " " + p.name});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void writeSheet(AutoplayReport& report, const std::filesystem::path& dir) {
    int done = 0, total = 0;
    size_t pictures = 0;
    // Cells are counted rather than rows, because activity rows exist even when no picture was
    // taken.
    for (const SheetRow& row : sheetRows(report)) pictures += row.cells.size();
    if (pictures == 0) {
        std::cerr << "pimbrella: no picture could be taken, so there is no contact sheet\n";
        return;
    }
    for (const ActivityResult& a : report.activities) {
        done += a.phasesDone();
        total += a.phasesTotal();
    }
    char heading[128];
    std::snprintf(heading, sizeof heading, "Pimbrella autoplay: %d of %d phases", done, total);
    // The fallback path names a file that findAsset did not find; the sheet is then still made,
    // and writeContactSheet logs the font it could not open.
    std::filesystem::path font = pe::findAsset("fonts/Marker Felt.ttf").value_or(pe::assetRoot() / "fonts/Marker Felt.ttf");
    std::filesystem::path out = contactSheetFile(dir);
    std::string error;
    // contactSheet is set only once the file is written, and the command line prints the path only
    // if it is set.
    if (writeContactSheet(heading, sheetRows(report), font, out, error)) report.contactSheet = out;
    else std::cerr << "pimbrella: " << error << "\n";
}

}  // namespace

bool AutoplayReport::allFinished() const {
    // Without this check an empty list would pass the loop below and count as a full success.
    if (!reachedFirstActivity || activities.empty()) return false;
    for (const ActivityResult& a : activities)
        if (!a.finished()) return false;
    return true;
}

std::filesystem::path contactSheetFile(const std::filesystem::path& shotsDir) { return shotsDir / "contact-sheet.png"; }

// Works in a fixed order: check the chain, choose the activities, list them as unreached, and only
// then start the session. A refused chain or an unknown scene number therefore returns with the
// session not started and the times at 0.
AutoplayReport playGame(pe::HeadlessSession& session, const AutoplayOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    AutoplayReport report;
    report.refused = activities::autoplayProblems();
    if (!report.refused.empty()) return report;
    std::vector<const ActivitySpec*> todo;
    if (options.only) {
        if (const ActivitySpec* a = activityOfScene(*options.only)) todo.push_back(a);
    } else {
        for (const ActivitySpec& a : activityChain()) todo.push_back(&a);
    }
    for (const ActivitySpec* a : todo) report.activities.push_back(notReached(*a));
    if (todo.empty()) return report;

    session.start();
    Player player(session, options.shots);
    // With `only`, the router jumps straight to the scene. Otherwise the strip must show before
    // its first entry can be touched, and && skips that touch if it never does.
    bool entered = options.only ? player.enterByRouter(todo.front()->scene)
                                : player.reachActivityStrip() && player.enterFirstEntry(todo.front()->scene);
    report.reachedFirstActivity = entered;
    // Stops at the first activity that cannot be entered. With three to play, if the step after
    // the first fails, the second gets the stuck text and the third keeps its plain unreached row.
    // An activity that was played but not finished does not stop the loop by itself; goNext is
    // still tried.
    for (size_t i = 0; i < todo.size() && entered; ++i) {
        report.activities[i] = player.play(*todo[i], chainIndexOf(*todo[i]));
        if (i + 1 < todo.size() && !(entered = player.goNext(todo[i + 1]->scene)))
            report.activities[i + 1].stuck = "not reached: the next-activity item did not lead here";
    }
    if (!report.reachedFirstActivity) report.activities.front().stuck = "not reached from the start of the game";
    report.screens = player.screenShots();
    report.gameSeconds = session.time();
    // Taken before the contact sheet is drawn, so the speed figure leaves that work out.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.shots) writeSheet(report, *options.shots);
    return report;
}

void printReport(std::ostream& out, const AutoplayReport& report) {
    // A refused chain has no rows to show, so the reasons are printed in place of the table.
    if (!report.refused.empty()) {
        for (const std::string& why : report.refused) out << why << "\n";
        out << "the autoplay cannot play this chain, so it played nothing\n";
        return;
    }
    // snprintf cuts a row at the buffer's size, so an overlong name shortens the line and does not
    // overrun it.
    char line[200];
    std::snprintf(line, sizeof line, "%-16s %5s %7s %8s %8s %8s\n", "activity", "scene", "phases", "touches",
                  "game s", "wall s");
    out << line;
    int done = 0, total = 0, touches = 0;
    for (const ActivityResult& a : report.activities) {
        done += a.phasesDone();
        total += a.phasesTotal();
        touches += a.touches;
        char phases[32];
        // A dash stands for an activity whose phases are not known, such as a wardrobe that was
        // not reached; "0/0" would look complete.
        if (a.phases.empty()) std::snprintf(phases, sizeof phases, "-");
        else std::snprintf(phases, sizeof phases, "%d/%d", a.phasesDone(), a.phasesTotal());
        std::snprintf(line, sizeof line, "%-16s %5d %7s %8d %8.1f %8.2f%s\n", a.name.c_str(), a.scene, phases,
                      a.touches, a.gameSeconds, a.wallSeconds, a.finished() ? "" : "  NOT FINISHED");
        out << line;
        if (!a.stuck.empty()) out << "    stuck: " << a.stuck << "\n";
    }
    char phases[32];
    std::snprintf(phases, sizeof phases, "%d/%d", done, total);
    std::snprintf(line, sizeof line, "%-16s %5s %7s %8d %8.1f %8.2f\n", "whole run", "", phases, touches,
                  report.gameSeconds, report.wallSeconds);
    out << line;
    // Guards the division: a report that returned before the play began has a wall time of 0.
    if (report.wallSeconds > 0) {
        std::snprintf(line, sizeof line, "%.0f times faster than real time (game seconds over wall seconds)\n",
                      report.gameSeconds / report.wallSeconds);
        out << line;
    }
    if (!report.reachedFirstActivity) out << "the first activity was never reached\n";
    out << (report.allFinished() ? "every activity reached its end\n" : "not every activity reached its end\n");
}

}  // namespace autoplay

namespace {

// Accepts a whole decimal number that belongs to an activity; n is written only on success. "12x"
// fails because strtol stops at the x. Empty text needs its own test, since strtol then leaves end
// on the terminating zero, just as it does after a good number.
bool parseOnly(const std::string& text, int& n) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || !autoplay::activityOfScene(static_cast<int>(v))) return false;
    n = static_cast<int>(v);
    return true;
}

}  // namespace

// Bad arguments and files that cannot be opened end with 2 before any session is made.
int runAutoplayCommandLine(const std::vector<std::string>& args) {
    pe::HeadlessOptions options;
    options.echoLogToStderr = false;  // the strokes' log lines would bury the table
    autoplay::AutoplayOptions play;
    std::string traceFile;  // the whole replay trace of the play, for comparing runs
    std::string error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless" || a == "--autoplay") continue;
        if (a == "--only" || a == "--shots" || a == "--trace") {
            if (i + 1 >= args.size()) {
                std::cerr << "pimbrella: " << a << " needs a value\n";
                return 2;
            }
            // Steps over the value so that the loop does not read it as an option of its own.
            const std::string& v = args[++i];
            if (a == "--shots") {
                play.shots = v;
                continue;
            }
            if (a == "--trace") {
                traceFile = v;
                continue;
            }
            int n = 0;
            if (!parseOnly(v, n)) {
                std::cerr << "pimbrella: --only needs an activity's scene number (" << scenes::kLevel + 1 << " to "
                          << scenes::lastScene() << ")\n";
                return 2;
            }
            play.only = n;
            continue;
        }
        // What is not an autoplay option is offered to the general headless parser, whose error
        // text is passed on.
        if (!pe::parseHeadlessOption(args, i, options, error)) {
            std::cerr << "pimbrella: " << error << "\n";
            return 2;
        }
    }
    if (play.shots) {
        options.render = true;           // pictures need the GL renderer,
        options.drawEveryFrame = false;  // but only the frames they show
        std::error_code ec;
        // A folder that is already there is no error, so a second run can use the same one.
        std::filesystem::create_directories(*play.shots, ec);
        if (ec) {
            std::cerr << "pimbrella: cannot make the shots folder " << play.shots->string() << ": " << ec.message()
                      << "\n";
            return 2;
        }
    }
    std::ofstream traceOut;
    if (!traceFile.empty()) {
        traceOut.open(traceFile);
        if (!traceOut) {
            std::cerr << "pimbrella: cannot write trace " << traceFile << "\n";
            return 2;
        }
    }
    pe::HeadlessSession session(options, gameHeadlessHooks());
    // Events the session already holds go into the trace first; the callback below then adds the
    // later ones as they happen.
    for (const pe::trace::Object& e : session.events())
        if (traceOut.is_open()) traceOut << e.dump() << "\n";
    // Missing assets still deserve a line, and so does the first picture
    // that could not be taken; the rest of the log stays in the trace.
    bool shotFailureSaid = false;
    session.setEventCallback([&shotFailureSaid, &traceOut](const pe::trace::Object& e) {
        if (traceOut.is_open()) traceOut << e.dump() << "\n";
        if (e.value("ev", "") != "log") return;
        std::string text = e.value("text", "");
        if (text.starts_with("missing")) std::cerr << text << "\n";
        if (text.starts_with("shot") && !shotFailureSaid) {
            std::cerr << text << "\n";
            shotFailureSaid = true;
        }
    });
    autoplay::AutoplayReport report = autoplay::playGame(session, play);
    // Refusals go to stderr, so stdout carries only a real table.
    autoplay::printReport(report.refused.empty() ? std::cout : std::cerr, report);
    if (report.contactSheet) {
        std::cout << "pictures of every screen and phase: " << play.shots->string() << "\n";
        std::cout << "contact sheet: " << report.contactSheet->string() << "\n";
    }
    // Checked before allFinished, which is also false for a refused chain and would turn the 2
    // into a 1.
    if (!report.refused.empty()) return 2;
    return report.allFinished() ? 0 : 1;
}

// The replay driver's scripts: one command a line ("frames N", "down X Y",
// "drag X1 Y1 X2 Y2 N", "shot FILE", ...; "#" starts a comment), read whole
// or a line at a time, and run against a headless session.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

class HeadlessSession;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::string text;  // set: the key; shot: the file
    std::string text2; // set: the value
};

// What a script may ask; past these a line is refused like any bad line.
constexpr double kMaxScriptFrames = 216000;      // frames N: an hour of game time
constexpr double kMaxScriptWaitSeconds = 3600;   // wait S: an hour
constexpr double kMaxDragMoves = 10000;          // drag ... N: moves (and frames) of one drag
constexpr size_t kMaxScriptLineBytes = 4096;     // a line, comment included
constexpr int kMaxScriptLines = 1000000;         // lines of one script

// A script read a line at a time (standard input, as the lines come).
class ScriptLines {
public:
    enum class Next { Line, End, Fault };
    explicit ScriptLines(std::istream& in);
    // Line: `command` is the line's command, or empty for a blank or comment
    // line. Fault: `error` names the line and quotes an excerpt of it.
    Next next(std::optional<ScriptCommand>& command, std::string& error);

private:
    std::istream& in_;
    int lineNo_ = 0;
};

// Parses a whole script; on a fault, returns nothing and sets `error` to a
// message naming the line.
std::optional<std::vector<ScriptCommand>> parseScript(std::istream& in, std::string& error);

// `text` in quotes for a message: at most `maxBytes` of it, bytes outside
// printable ASCII as \xNN, and the whole length when it was cut.
std::string quotedExcerpt(std::string_view text, size_t maxBytes = 60);
// Runs one command; false when it failed (a shot that was not saved).
bool runCommand(HeadlessSession& session, const ScriptCommand& c);

}  // namespace pe

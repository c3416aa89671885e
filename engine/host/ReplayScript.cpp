/*
 * Turns script text into commands and runs them on a headless session. ScriptLines::next() reads
 * one line of limited length, and parseLine() checks it against the command table and the limits.
 * The resulting ScriptCommand goes to runCommand(), which relies on those checks and indexes the
 * numbers without testing them. parseScript() collects a whole script through the same reader. A
 * fault comes back as a message that starts with the line number.
 */
#include "engine/host/ReplayScript.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "engine/host/Headless.h"

namespace pe {

namespace {

// One row for each command word. `text` only permits a trailing text; parseLine() itself demands
// one for key, shot and set.
struct CommandShape {
    const char* name;
    int numbers;     // numeric arguments
    bool text;       // a trailing text (shot FILE, set KEY TEXT)
};

// parseLine() refuses a name without a row here. A name with a row but no branch in runCommand()
// would parse, do nothing and report success, so a new command needs both.
constexpr CommandShape kCommands[] = {
    {"frames", 1, false}, {"wait", 1, false},       {"down", 2, false},       {"move", 2, false},
    {"up", 2, false},     {"cancel", 2, false},     {"drag", 5, false},       {"key", 0, true},
    {"background", 0, false}, {"foreground", 0, false}, {"route", 1, false}, {"set", 0, true},
    {"dump", 0, false},   {"shot", 0, true},        {"resize", 2, false},
    // A second finger, beside the first: the same touch events for finger 1.
    {"down2", 2, false},  {"move2", 2, false},      {"up2", 2, false},        {"cancel2", 2, false},
};

// The largest window side `resize` takes, in pixels (a GL texture's usual limit).
constexpr double kLargestWindowSide = 8192;

const CommandShape* findShape(const std::string& name) {
    for (const auto& s : kCommands)
        if (name == s.name) return &s;
    return nullptr;
}

// Decimal notation only: a sign, digits with an optional fraction, an
// optional exponent; never hex ("0x10"), "inf" or "nan".
bool isDecimal(const std::string& word) {
    size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    size_t digits = 0;
    for (bool point = false; i < word.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(word[i]))) ++digits;
        else if (word[i] == '.' && !point) point = true;
        else break;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        size_t start = i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
        // An exponent needs digits of its own, so "1e" and "1e+" fail.
        if (i == start) return false;
    }
    // Whatever stopped the scan early is left over and fails the word, such as the second point of
    // "1.2.3".
    return i == word.size();
}

bool parseNumber(const std::string& word, double& out) {
    // The notation is checked first because strtod() alone would also take hex, "inf" and leading
    // blanks.
    if (word.empty() || !isDecimal(word)) return false;
    char* end = nullptr;
    // "1e400" becomes infinity here and "1e39" a finite value above FLT_MAX; the test below
    // refuses both.
    out = std::strtod(word.c_str(), &end);
    // Coordinates become floats, so a number must fit one.
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

// Stripping '\r' as well lets a script with CRLF line ends read like any other.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Reads one line of at most kMaxScriptLineBytes; false at the end of the
// input. A longer line stops the reading there (`tooLong`), so that an
// endless line (/dev/zero) fails at once instead of filling the memory.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // The `true` keeps the sentry from skipping white space, which would swallow blank lines and
    // put the line numbers off.
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* buf = in.rdbuf();
    for (int c = buf->sbumpc();; c = buf->sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline is still returned, with eofbit alone set; the sentry
            // of the next call then fails and ends the input.
            if (line.empty()) in.setstate(std::ios::failbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // Tested before the byte is stored, so a line of exactly the limit passes if a newline or
        // the end follows. The byte that breaks the limit is already consumed and is dropped.
        if (line.size() == kMaxScriptLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

// The range matters beyond the message: runCommand() casts counts to int, which is undefined for a
// double that int cannot hold.
bool whole(double v, double least, double most) { return v == std::floor(v) && v >= least && v <= most; }

// Fixed notation keeps a large limit from being printed like 1e+06.
std::string bound(double v) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(0) << v;
    return out.str();
}

// Why the command's counts and durations are refused, or "".
std::string outOfBounds(const ScriptCommand& c) {
    // The last number is the count of drag, the height of resize and the sole argument of frames,
    // wait and route. Commands without numbers get a 0 that no test below looks at.
    const double n = c.numbers.empty() ? 0 : c.numbers.back();
    if (c.name == "frames" && !whole(n, 0, kMaxScriptFrames))
        return "frames needs a whole number from 0 to " + bound(kMaxScriptFrames);
    if (c.name == "drag" && !whole(n, 1, kMaxDragMoves))
        return "drag needs a whole number of moves from 1 to " + bound(kMaxDragMoves);
    if (c.name == "wait" && !(n >= 0 && n <= kMaxScriptWaitSeconds))
        return "wait needs a time from 0 to " + bound(kMaxScriptWaitSeconds) + " seconds";
    if (c.name == "route" && !whole(n, INT_MIN, INT_MAX)) return "route needs a whole number";
    if (c.name == "resize" && !(whole(c.numbers[0], 1, kLargestWindowSide) && whole(n, 1, kLargestWindowSide)))
        return "resize needs a width and a height in whole pixels, 1 to 8192";
    return {};
}

// Parses one line (without its newline); no command for a blank or comment line.
std::optional<ScriptCommand> parseLine(const std::string& raw, int lineNo, std::string& why) {
    std::string line = raw;
    // A '#' starts a comment anywhere in the line, so neither a shot's file name nor a set text
    // can contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = trim(line);
    // `why` stays empty here, and that alone tells next() that this is a blank line and not a
    // fault.
    if (line.empty()) return std::nullopt;
    std::istringstream words(line);
    ScriptCommand c;
    c.line = lineNo;
    words >> c.name;
    const CommandShape* shape = findShape(c.name);
    if (!shape) return why = "unknown command", std::nullopt;
    for (int i = 0; i < shape->numbers; ++i) {
        std::string w;
        double v;
        if (!(words >> w)) return why = "missing number", std::nullopt;
        if (!parseNumber(w, v)) return why = "bad number " + quotedExcerpt(w), std::nullopt;
        c.numbers.push_back(v);
    }
    std::string rest;
    std::getline(words, rest);
    rest = trim(rest);
    if (!shape->text && !rest.empty()) return why = "unexpected " + quotedExcerpt(rest), std::nullopt;
    // Must follow the loop above, since the resize check reads both of its numbers. It leaves
    // `why` empty when the command is accepted.
    if (why = outOfBounds(c); !why.empty()) return std::nullopt;
    if (c.name == "key") {
        if (rest != "back" && rest != "menu") return why = "key must be back or menu", std::nullopt;
        c.text = rest;
    }
    if (c.name == "shot") {
        if (rest.empty()) return why = "shot needs a file name", std::nullopt;
        c.text = rest;
    }
    if (c.name == "set") {
        std::istringstream kv(rest);
        kv >> c.text;
        if (c.text.empty()) return why = "set needs a key", std::nullopt;
        std::getline(kv, c.text2);
        // Only the one separating space goes; further ones belong to the value. "set name  A b"
        // with two spaces stores " A b" under "name", and "set name" alone stores an empty text.
        if (!c.text2.empty() && c.text2.front() == ' ') c.text2.erase(0, 1);
    }
    return c;
}

}  // namespace

// The result is printable ASCII on one line: a newline comes out as \x0a, and a real backslash is
// doubled so that the two cannot be confused. maxBytes counts bytes of the input, so the escaped
// text may be longer.
std::string quotedExcerpt(std::string_view text, size_t maxBytes) {
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < maxBytes; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += '\'';
    if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

ScriptLines::ScriptLines(std::istream& in) : in_(in) {}

ScriptLines::Next ScriptLines::next(std::optional<ScriptCommand>& command, std::string& error) {
    command.reset();
    std::string raw;
    bool tooLong = false;
    if (!readLine(in_, raw, tooLong)) {
        // A bad stream also makes readLine() return false and would otherwise pass for the end of
        // the script. lineNo_ still stands at the last line read, hence the + 1.
        if (in_.bad()) {
            error = "line " + std::to_string(lineNo_ + 1) + ": cannot be read";
            return Next::Fault;
        }
        return Next::End;
    }
    ++lineNo_;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo_) + ": " + why + ": " + quotedExcerpt(trim(raw));
        return Next::Fault;
    };
    // The rest of the long line is still in the stream, and another call would take it for a new
    // line, so a caller has to stop at this fault.
    if (tooLong) return fail("longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    // Blank and comment lines count towards this limit too.
    if (lineNo_ > kMaxScriptLines) return fail("a script has at most " + std::to_string(kMaxScriptLines) + " lines");
    std::string why;
    // A blank or comment line returns Next::Line with no command, so callers must test the
    // optional before using it.
    command = parseLine(raw, lineNo_, why);
    return why.empty() ? Next::Line : fail(why);
}

// All or nothing: a fault drops the commands collected so far, while an empty script gives an
// empty vector.
std::optional<std::vector<ScriptCommand>> parseScript(std::istream& in, std::string& error) {
    std::vector<ScriptCommand> out;
    ScriptLines lines(in);
    std::optional<ScriptCommand> c;
    for (ScriptLines::Next n; (n = lines.next(c, error)) != ScriptLines::Next::End;) {
        if (n == ScriptLines::Next::Fault) return std::nullopt;
        if (c) out.push_back(std::move(*c));
    }
    return out;
}

// The finger of the "...2" touch commands (the plain ones are finger 0).
constexpr int kSecondFinger = 1;

// Returns false only for a shot that failed; the other commands report success.
bool runCommand(HeadlessSession& s, const ScriptCommand& c) {
    // Takes numbers i and i + 1 as a point, so "drag 10 20 30 40 5" passes (10, 20), (30, 40) and
    // 5 moves.
    auto p = [&](int i) { return Vec2{static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])}; };
    const std::string& n = c.name;
    if (n == "frames") s.frames(static_cast<int>(c.numbers[0]));
    else if (n == "wait") s.wait(c.numbers[0]);
    else if (n == "down") s.down(p(0));
    else if (n == "move") s.move(p(0));
    else if (n == "up") s.up(p(0));
    else if (n == "cancel") s.cancel(p(0));
    else if (n == "down2") s.down(p(0), kSecondFinger);
    else if (n == "move2") s.move(p(0), kSecondFinger);
    else if (n == "up2") s.up(p(0), kSecondFinger);
    else if (n == "cancel2") s.cancel(p(0), kSecondFinger);
    else if (n == "drag") s.drag(p(0), p(2), static_cast<int>(c.numbers[4]));
    else if (n == "key") c.text == "back" ? s.keyBack() : s.keyMenu();
    else if (n == "background") s.background();
    else if (n == "foreground") s.foreground();
    else if (n == "route") s.route(static_cast<int>(c.numbers[0]));
    else if (n == "set") s.setStored(c.text, c.text2);
    else if (n == "dump") s.dump();
    else if (n == "shot") return s.shot(c.text);
    else if (n == "resize") s.resize({static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])});
    return true;
}

}  // namespace pe

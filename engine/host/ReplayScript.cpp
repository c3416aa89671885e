#include "engine/host/ReplayScript.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/host/Headless.h"

namespace pe {

namespace {

struct CommandShape {
    const char* name;
    int numbers;     // numeric arguments
    bool text;       // a trailing text (shot FILE, set KEY TEXT)
};

constexpr CommandShape kCommands[] = {
    {"frames", 1, false}, {"wait", 1, false},       {"down", 2, false},       {"move", 2, false},
    {"up", 2, false},     {"cancel", 2, false},     {"drag", 5, false},       {"key", 0, true},
    {"background", 0, false}, {"foreground", 0, false}, {"route", 1, false}, {"set", 0, true},
    {"dump", 0, false},   {"shot", 0, true},        {"resize", 2, false},
};

// The largest window side `resize` takes, in pixels (a GL texture's usual limit).
constexpr double kLargestWindowSide = 8192;

const CommandShape* findShape(const std::string& name) {
    for (const auto& s : kCommands)
        if (name == s.name) return &s;
    return nullptr;
}

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // Coordinates become floats, so a number must fit one.
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(std::istream& in, std::string& error) {
    std::vector<ScriptCommand> out;
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why + ": " + trim(raw);
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        ScriptCommand c;
        c.line = lineNo;
        words >> c.name;
        const CommandShape* shape = findShape(c.name);
        if (!shape) return fail("unknown command");
        for (int i = 0; i < shape->numbers; ++i) {
            std::string w;
            double v;
            if (!(words >> w)) return fail("missing number");
            if (!parseNumber(w, v)) return fail("bad number '" + w + "'");
            c.numbers.push_back(v);
        }
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        if (!shape->text && !rest.empty()) return fail("unexpected '" + rest + "'");
        // These become ints, so they must fit one.
        auto whole = [](double v, double least) { return v == std::floor(v) && v >= least && v <= INT_MAX; };
        if (c.name == "frames" && !whole(c.numbers[0], 0)) return fail("frames needs a whole number");
        if (c.name == "drag" && !whole(c.numbers[4], 1)) return fail("drag needs a whole number of moves");
        if (c.name == "route" && !whole(c.numbers[0], INT_MIN)) return fail("route needs a whole number");
        if (c.name == "wait" && c.numbers[0] < 0) return fail("wait needs a time of 0 or more");
        if (c.name == "resize" && !(whole(c.numbers[0], 1) && whole(c.numbers[1], 1) &&
                                    c.numbers[0] <= kLargestWindowSide && c.numbers[1] <= kLargestWindowSide))
            return fail("resize needs a width and a height in whole pixels, 1 to 8192");
        if (c.name == "key") {
            if (rest != "back" && rest != "menu") return fail("key must be back or menu");
            c.text = rest;
        }
        if (c.name == "shot") {
            if (rest.empty()) return fail("shot needs a file name");
            c.text = rest;
        }
        if (c.name == "set") {
            std::istringstream kv(rest);
            kv >> c.text;
            if (c.text.empty()) return fail("set needs a key");
            std::getline(kv, c.text2);
            if (!c.text2.empty() && c.text2.front() == ' ') c.text2.erase(0, 1);
        }
        out.push_back(std::move(c));
    }
    return out;
}

void runCommand(HeadlessSession& s, const ScriptCommand& c) {
    auto p = [&](int i) { return Vec2{static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])}; };
    const std::string& n = c.name;
    if (n == "frames") s.frames(static_cast<int>(c.numbers[0]));
    else if (n == "wait") s.wait(c.numbers[0]);
    else if (n == "down") s.down(p(0));
    else if (n == "move") s.move(p(0));
    else if (n == "up") s.up(p(0));
    else if (n == "cancel") s.cancel(p(0));
    else if (n == "drag") s.drag(p(0), p(2), static_cast<int>(c.numbers[4]));
    else if (n == "key") c.text == "back" ? s.keyBack() : s.keyMenu();
    else if (n == "background") s.background();
    else if (n == "foreground") s.foreground();
    else if (n == "route") s.route(static_cast<int>(c.numbers[0]));
    else if (n == "set") s.setStored(c.text, c.text2);
    else if (n == "dump") s.dump();
    else if (n == "shot") s.shot(c.text);
    else if (n == "resize") s.resize({static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])});
}

}  // namespace pe

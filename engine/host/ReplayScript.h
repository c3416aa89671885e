// The replay driver's scripts: one command a line ("frames N", "down X Y",
// "drag X1 Y1 X2 Y2 N", "shot FILE", ...; "#" starts a comment), read whole
// or a line at a time, and run against a headless session.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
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

// Parses a whole script; on a fault, returns nothing and sets `error` to a
// message naming the line.
std::optional<std::vector<ScriptCommand>> parseScript(std::istream& in, std::string& error);
void runCommand(HeadlessSession& session, const ScriptCommand& c);

}  // namespace pe

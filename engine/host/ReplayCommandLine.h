// The replay driver's command line: reads the options, the script and the
// trace file, then runs the script in a headless session.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pe {

struct HeadlessHooks;
struct HeadlessOptions;

// `--headless --script FILE [--trace FILE] [--store FILE] [--assets DIR]
// [--screen WxH] [--seed N] [--render] [--photos DIR]`: the exit status (2 for a bad
// script or bad options, before anything runs and before the trace file is
// touched; 1 when the trace could not be written).
int runReplayCommandLine(const std::vector<std::string>& args, const HeadlessHooks& hooks);

// The largest screen side --screen takes, in pixels (a GL texture's usual
// limit, as for the script's resize; every position of the game stays well
// within an int).
constexpr int kMaxScreenSide = 8192;

// A --seed value: decimal digits only, 0 to 4294967295; nullopt otherwise
// (a sign, blanks, more than 32 bits).
std::optional<unsigned> parseSeed(const std::string& text);

// Shared option parsing for the headless commands; false with a message on a fault.
bool parseHeadlessOption(const std::vector<std::string>& args, size_t& i, HeadlessOptions& o, std::string& error);

}  // namespace pe

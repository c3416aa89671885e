#include "engine/host/ReplayCommandLine.h"

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/base/AppProfile.h"
#include "engine/host/Headless.h"
#include "engine/host/ReplayScript.h"

namespace pe {

namespace {

// "name: ", the start of every message of the command line.
std::string programName() { return appProfile().name + ": "; }

std::string exampleScreen() {
    const Size s = appProfile().screen;
    return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
}

// Reads every line of the script, running none; false with the first fault.
bool checkScript(std::istream& in, std::string& error) {
    ScriptLines lines(in);
    std::optional<ScriptCommand> command;
    for (ScriptLines::Next n; (n = lines.next(command, error)) != ScriptLines::Next::End;)
        if (n == ScriptLines::Next::Fault) return false;
    return true;
}

}  // namespace

std::optional<unsigned> parseSeed(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    unsigned long long v = std::stoull(text);
    if (v > 0xffffffffULL) return std::nullopt;
    return static_cast<unsigned>(v);
}

bool parseHeadlessOption(const std::vector<std::string>& args, size_t& i, HeadlessOptions& o, std::string& error) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    if (a == "--store") {
        const std::string* v = value();
        if (!v) return false;
        o.store = *v;
    } else if (a == "--assets") {
        const std::string* v = value();
        if (!v) return false;
        o.assets = *v;
    } else if (a == "--screen") {
        const std::string* v = value();
        if (!v) return false;
        int w = 0, h = 0;
        char x = 0, extra = 0;
        if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
            h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) {
            error = "--screen needs WxH, each from 1 to " + std::to_string(kMaxScreenSide) + ", e.g. " + exampleScreen();
            return false;
        }
        o.screen = {static_cast<float>(w), static_cast<float>(h)};
    } else if (a == "--seed") {
        const std::string* v = value();
        if (!v) return false;
        std::optional<unsigned> seed = parseSeed(*v);
        if (!seed) {
            error = "--seed needs a whole number from 0 to 4294967295, not " + quotedExcerpt(*v);
            return false;
        }
        o.seed = *seed;
    } else if (a == "--render") {
        o.render = true;
    } else if (a == "--photos") {
        const std::string* v = value();
        if (!v) return false;
        o.photos = *v;
    } else {
        error = "unknown option " + a;
        return false;
    }
    return true;
}

int runReplayCommandLine(const std::vector<std::string>& args, const HeadlessHooks& hooks) {
    HeadlessOptions options;
    std::string scriptFile, traceFile = "-", error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") continue;
        if (a == "--script" || a == "--trace") {
            if (i + 1 >= args.size()) {
                std::cerr << programName() << a << " needs a value\n";
                return 2;
            }
            (a == "--script" ? scriptFile : traceFile) = args[++i];
            continue;
        }
        if (!parseHeadlessOption(args, i, options, error)) {
            std::cerr << programName() << error << "\n";
            return 2;
        }
    }
    if (scriptFile.empty()) {
        std::cerr << programName() << "--headless needs --script FILE (or --autoplay)\n";
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptFile != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(scriptFile, ec)) {
            std::cerr << programName() << "script " << scriptFile << " is a folder, not a file\n";
            return 2;
        }
        file.open(scriptFile);
        if (!file) {
            std::cerr << programName() << "cannot read script " << scriptFile << "\n";
            return 2;
        }
        in = &file;
    }
    // A script read from a regular file is checked line by line before
    // anything runs, and before the trace file is opened, so that a rejected
    // script leaves an earlier trace as it was; then it is read again from
    // its start and each line runs as it is read, so that a long script never
    // sits whole in memory. From standard input (or a pipe) each line runs as
    // it comes, so a program can talk to us.
    if (scriptFile != "-" && std::filesystem::is_regular_file(scriptFile)) {
        if (!checkScript(*in, error)) {
            std::cerr << programName() << scriptFile << ": " << error << "\n";
            return 2;
        }
        in->clear();
        in->seekg(0);
    }
    std::ofstream traceOut;
    std::ostream* out = &std::cout;
    if (traceFile != "-") {
        traceOut.open(traceFile);
        if (!traceOut) {
            std::cerr << programName() << "cannot write trace " << traceFile << "\n";
            return 2;
        }
        out = &traceOut;
    }
    // A trace that cannot be written (a full disk) fails the run: its
    // reader would take a cut trace for a short run.
    auto flushed = [&] {
        out->flush();
        if (out->good()) return true;
        std::cerr << programName() << "cannot write trace " << (traceFile == "-" ? "to standard output" : traceFile)
                  << ": " << std::strerror(errno) << "\n";
        return false;
    };
    auto write = [out](const trace::Object& o) { *out << o.dump() << "\n"; };
    // The trace goes out as it happens and is not kept: a long run's memory
    // stays flat.
    options.keepEvents = false;
    HeadlessSession session(options, hooks);
    // What was said while the session was set up (a damaged store) comes first.
    for (const trace::Object& o : session.events()) write(o);
    session.clearEvents();
    session.setEventCallback(write);
    session.start();
    if (!flushed()) return 1;
    ScriptLines lines(*in);
    std::optional<ScriptCommand> command;
    for (ScriptLines::Next n; (n = lines.next(command, error)) != ScriptLines::Next::End;) {
        if (n == ScriptLines::Next::Fault) {
            std::cerr << programName() << error << "\n";
            return 2;
        }
        bool done = !command || runCommand(session, *command);
        if (!flushed()) return 1;
        // A shot that was not saved ends the run: its reader would miss the picture.
        if (!done) {
            std::cerr << programName() << "line " << command->line << ": " << command->name << " " << command->text
                      << " failed\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace pe

// The replay script parser, and the game running what it accepts: a script
// parses into well-formed commands or into an error naming its line, and a
// parsed script runs on the game, and its trace is written, without a crash.
#include <cmath>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/GameHooks.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/host/Headless.h"
#include "engine/host/ReplayScript.h"

namespace {

// Game time a script asks for, in frames (bounded, so that a fuzzer's
// "wait 1e9" is skipped rather than run).
double framesAskedFor(const std::vector<pe::ScriptCommand>& script) {
    double frames = 0;
    for (const auto& c : script) {
        if (c.name == "frames") frames += c.numbers[0];
        else if (c.name == "wait") frames += c.numbers[0] * 60;
        else if (c.name == "drag") frames += c.numbers[4];
    }
    return frames;
}

void checkShapes(const std::vector<pe::ScriptCommand>& script) {
    int lastLine = 0;
    for (const auto& c : script) {
        if (c.line <= lastLine) fuzz::broken("commands out of line order");
        lastLine = c.line;
        for (double v : c.numbers)
            if (!std::isfinite(v)) fuzz::broken(c.name + " with a number that is not finite");
        if (c.name == "shot" && c.text.empty()) fuzz::broken("shot without a file");
        if (c.name == "set" && c.text.empty()) fuzz::broken("set without a key");
        if (c.name == "key" && c.text != "back" && c.text != "menu") fuzz::broken("key " + c.text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    pe::installSdlPlatform();  // labels measure their text as in the game
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto script = pe::parseScript(in, error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) fuzz::broken("an error that names no line: " + error);
        return 0;
    }
    checkShapes(*script);
    if (script->size() > 64 || framesAskedFor(*script) > 600) return 0;

    pe::HeadlessOptions options;
    options.echoLogToStderr = false;
    options.seed = 1;
    pe::HeadlessSession session(options, gameHeadlessHooks());
    // Every event is written out as the driver writes its trace.
    session.setEventCallback([](const pe::trace::Object& o) { (void)o.dump(); });
    session.start();
    for (const auto& c : *script) {
        if (c.name == "shot") continue;  // writes a file where the script says
        pe::runCommand(session, c);
    }
    return 0;
}

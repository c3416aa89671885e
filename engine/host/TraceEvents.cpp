/*
 * Gives each kind of service call its event name and fields and passes them to emit(), which drops
 * them when no sink is installed.
 */
#include "engine/host/TraceEvents.h"

#include "engine/base/Log.h"
#include "engine/host/Trace.h"

namespace pe::trace {

// Registers with the log even without a trace sink, since emit() tests for one at each line.
int emitLogLines() {
    return addLogSink([](std::string_view line) { emit("log", {{"text", line}}); });
}

void emitStoreWrite(std::string_view key, std::string_view value) { emit("store", {{"key", key}, {"value", value}}); }

void emitUrl(std::string_view url, bool opened) { emit("url", {{"url", url}, {"opened", opened}}); }

void emitAudioCall(const AudioCall& call) {
    if (call.op == "play_sfx") emit("sfx", {{"name", call.name}});
    else if (call.op == "play_bgm") emit("bgm", {{"name", call.name}, {"loop", call.loop}});
    else emit("audio", {{"op", call.op}});
}

}  // namespace pe::trace

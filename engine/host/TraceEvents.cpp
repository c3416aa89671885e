/*
 * Turns calls of the app's services into trace events, packing their arguments into a small JSON
 * object for emit, which drops it when no sink is set.
 */
#include "engine/host/TraceEvents.h"

#include "engine/base/Log.h"
#include "engine/host/Trace.h"

namespace pe::trace {

int emitLogLines() {
    // The trace sink is looked up at each line, so it may be installed or removed after this call.
    return addLogSink([](std::string_view line) { emit("log", {{"text", line}}); });
}

void emitStoreWrite(std::string_view key, std::string_view value) { emit("store", {{"key", key}, {"value", value}}); }

void emitUrl(std::string_view url, bool opened) { emit("url", {{"url", url}, {"opened", opened}}); }

bool isKeptSoundCall(const AudioCall& call) {
    return call.op == "start_sound" || call.op == "fade_sound" || call.op == "duck_music";
}

void emitAudioCall(const AudioCall& call) {
    if (isKeptSoundCall(call)) return;  // their caller traces them as its own
    if (call.op == "play_sfx") emit("sfx", {{"name", call.name}});
    else if (call.op == "play_bgm") emit("bgm", {{"name", call.name}, {"loop", call.loop}});
    else emit("audio", {{"op", call.op}});
}

}  // namespace pe::trace

// The trace events of the app's services, as the replay driver and the
// browser page's ?trace write them.
#pragma once

#include <string_view>

#include "engine/audio/RecordingAudio.h"

namespace pe::trace {

// A "log" event for every engine log line from now on; the log sink's id.
int emitLogLines();
// "store" {key, value}.
void emitStoreWrite(std::string_view key, std::string_view value);
// "url" {url, opened}: whether the address was opened, or refused.
void emitUrl(std::string_view url, bool opened);
// "sfx" {name}, "bgm" {name, loop}, or "audio" {op} for the other calls;
// nothing for the kept sounds and the music's dip (start_sound, fade_sound,
// duck_music), which their caller traces.
void emitAudioCall(const AudioCall& call);

}  // namespace pe::trace

// The engine's log: one line per call, to stderr (the Android log on a
// device) and to every registered sink (the replay trace, tests).
#pragma once

#include <functional>
#include <string_view>

namespace pe {

// printf-style; a trailing newline in the format is dropped, so a call is one line.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same under a tag of the caller's own (the native entry writes under "main").
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// A sink receives each line's text, without tag and without newline.
using LogSink = std::function<void(std::string_view line)>;
// Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Tests that provoke errors on purpose turn the stderr copy off; sinks still run.
void setLogToStderr(bool on);

}  // namespace pe

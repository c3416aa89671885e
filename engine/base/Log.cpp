/*
 * Formats a printf-style call into one line, makes it valid UTF-8 and hands it to the platform log
 * and the registered sinks. Both log functions meet in emit, which copies the sink list under the
 * mutex and calls the sinks after releasing it. A sink may therefore add or remove sinks without a
 * deadlock, and a line already under way can still reach a sink that was just removed.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Utf8.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace pe {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    // Governs the Android log as well, since both go through writeToPlatform.
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

// A sink that logs would otherwise recurse without end.
thread_local bool insideSink = false;

std::string formatLine(const char* fmt, va_list args) {
    // The first vsnprintf uses up its va_list, so the measuring pass works on a copy and args
    // stays fresh for the second.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string line(static_cast<size_t>(n), '\0');
    std::vsnprintf(line.data(), line.size() + 1, fmt, args);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

void writeToPlatform(const char* tag, const std::string& line) {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, tag, "%s", line.c_str());
#else
    std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
#endif
}

void emit(const char* tag, std::string line) {
    // A file name or a stored text may carry any bytes; a sink that writes
    // JSON or a terminal needs text.
    if (!isValidUtf8(line)) line = validUtf8(line);
    LogState& s = state();
    std::vector<LogSink> sinks;
    bool toStderr;
    {
        std::lock_guard lock(s.mutex);
        toStderr = s.toStderr;
        sinks.reserve(s.sinks.size());
        for (auto& entry : s.sinks) sinks.push_back(entry.second);
    }
    if (toStderr) writeToPlatform(tag, line);
    // A line logged from inside a sink on this thread still goes to the platform log, but to no
    // sink.
    if (insideSink) return;
    // Clears the flag even when a sink throws.
    struct Guard {
        Guard() { insideSink = true; }
        ~Guard() { insideSink = false; }
    } guard;
    for (auto& sink : sinks) sink(line);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatLine(fmt, args);
    va_end(args);
    emit("pe", std::move(line));
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatLine(fmt, args);
    va_end(args);
    emit(tag ? tag : "pe", std::move(line));
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1, so removing the same id twice does nothing the second time.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

}  // namespace pe

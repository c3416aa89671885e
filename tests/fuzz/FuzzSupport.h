// Small helpers the fuzz targets share.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/Log.h"

namespace fuzz {

// A file in memory whose bytes are replaced by each input, named by a path,
// for readers that take a file.
class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { close(fd_); }
    const std::filesystem::path& write(std::span<const uint8_t> bytes) {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        return path_;
    }

private:
    int fd_;
    std::filesystem::path path_;
};

// The engine's log lines are the readers' answers to bad input; a fuzzer
// prints nothing for each of them.
inline void quietLog() {
    static bool done = [] {
        pe::setLogToStderr(false);
        return true;
    }();
    (void)done;
}

// Stops the run with a message, as a crash libFuzzer keeps the input of.
[[noreturn]] inline void broken(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz

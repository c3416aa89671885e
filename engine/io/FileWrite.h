// Whole files written in one go: every write, the flush to disk and the
// close are checked, and a write that fails leaves no half-written file
// behind. POSIX calls only; no policy and no log here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace pe {

enum class NewFileResult {
    Written,
    Exists,  // something is there already (a file, a folder, a symbolic link, dangling or not)
    Failed,  // nothing was left behind; the error says why
};

// Writes `bytes` into `file`, which must not exist yet. Whatever lies at the
// name is never followed, opened or replaced.
NewFileResult writeNewFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error);

// Writes `bytes` to `file` in place of what is there. A regular file (or
// none) is replaced only once all of it is written: the bytes go into a
// temporary file beside it, renamed over it at the end (over the end of a
// symbolic link, which stays a link). What is not a regular file (a device,
// a FIFO) is written into as it stands and never replaced or removed.
// False with `error` set; nothing half-written stays behind.
bool replaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error);

}  // namespace pe

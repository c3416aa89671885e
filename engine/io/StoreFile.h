// The store's file on disk, kept apart from what the store means: what lies
// at the path, a bounded read that never blocks, an atomic replacement and
// keeping a damaged file aside. POSIX calls only; no policy and no log here.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pe {

struct StoreFileRead {
    enum class Kind {
        Absent,    // nothing there yet; a write creates `target`
        Writable,  // a regular file that can be read and replaced
        ReadOnly,  // a regular file that can be read, but is not to be replaced
        Unusable,  // not a regular file, or one that cannot be read: never opened for writing
    };
    Kind kind = Kind::Absent;
    // The file that reads and writes go to: the path itself, or where its
    // symbolic links end, so that writes go through to the link's target.
    std::filesystem::path target;
    std::string bytes;      // at most the bound asked for
    size_t fileSize = 0;    // the whole file's size
    std::string why;        // for ReadOnly and Unusable: the reason, in words
};

// Reads at most `maxBytes` of the store at `file`. Whatever is not a regular
// file (a folder, a FIFO, a device, a socket) is never opened, and the file
// is opened without blocking, so a FIFO swapped in meanwhile cannot hang us.
StoreFileRead readStoreFile(const std::filesystem::path& file, size_t maxBytes);

// At most `maxBytes` of the regular file `target` from `offset` (a part of
// a file too large to read whole); nullopt when it cannot be read.
std::optional<std::string> readStoreFileRange(const std::filesystem::path& target, size_t offset, size_t maxBytes);

// Writes a temporary file of its own beside the file ("<file>.tmp.<pid>.<n>",
// created exclusively, never through a link, without blocking), flushes it
// to disk and renames it over the file. Two processes writing one file each
// land whole or fail alone; the last rename wins.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Removes the temporary files a writer killed mid-write left beside `file`
// (those of processes that have ended, and the "<file>.tmp" of earlier
// versions); only regular files, never a link or a FIFO. How many went.
size_t removeLeftoverTemporaries(const std::filesystem::path& file);

// An advisory lock on the store at `target`, held while the returned object
// lives: a file "<target>.lock" beside it, locked with fcntl. Such locks
// belong to the process, so one process may open its store twice; another
// process's try fails (HeldElsewhere). A folder where no lock can be made
// (read-only, or a file system without locks) gives Unavailable.
class StoreLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };
    explicit StoreLock(const std::filesystem::path& target);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    State state() const { return state_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

// Renames the file to "<file>.corrupt", or to the first free "<file>.corrupt.N"
// so that an earlier damaged file is never overwritten; the new name, or
// nullopt with `error` set.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& file, std::string& error);

}  // namespace pe

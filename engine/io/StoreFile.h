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

// Writes "<file>.tmp", flushes it to disk and renames it over the file.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Renames the file to "<file>.corrupt", or to the first free "<file>.corrupt.N"
// so that an earlier damaged file is never overwritten; the new name, or
// nullopt with `error` set.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& file, std::string& error);

}  // namespace pe

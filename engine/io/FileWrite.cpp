#include "engine/io/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pe {

namespace {

constexpr mode_t kFileMode = 0644;

std::string errnoText(int error) { return std::strerror(error); }

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// Writes, flushes and closes `fd` (a file it made: a full disk may only
// tell at the flush or the close); the errno of the first failure, or 0.
int writeAndClose(int fd, std::span<const uint8_t> bytes, bool flush) {
    int failure = 0;
    if (!writeAll(fd, bytes) || (flush && ::fsync(fd) != 0)) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return failure;
}

// Follows symbolic links to where they end (which need not exist yet).
std::filesystem::path endOfLinks(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) return file;
    std::filesystem::path end = std::filesystem::weakly_canonical(file, ec);
    return ec ? file : end;
}

// Writes into what is there (a device, a FIFO): it is not ours to replace.
bool writeInPlace(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error) {
    // No blocking on a FIFO without a reader; no taking a terminal over.
    int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + errnoText(errno);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (int failure = writeAndClose(fd, bytes, false)) {
        error = "cannot write " + file.string() + ": " + errnoText(failure);
        return false;
    }
    return true;
}

}  // namespace

NewFileResult writeNewFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        if (errno == EEXIST) return NewFileResult::Exists;
        error = "cannot create " + file.string() + ": " + errnoText(errno);
        return NewFileResult::Failed;
    }
    if (int failure = writeAndClose(fd, bytes, true)) {
        ::unlink(file.c_str());  // made by this open: ours to take back
        error = "cannot write " + file.string() + ": " + errnoText(failure);
        return NewFileResult::Failed;
    }
    return NewFileResult::Written;
}

bool replaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string& error) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return writeInPlace(file, bytes, error);

    const std::filesystem::path target = endOfLinks(file);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmp(pattern.begin(), pattern.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = "cannot write into " + folder.string() + ": " + errnoText(errno);
        return false;
    }
    ::fchmod(fd, kFileMode);
    int failure = writeAndClose(fd, bytes, true);
    if (failure == 0 && ::rename(tmp.data(), target.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(tmp.data());
        error = "cannot write " + target.string() + ": " + errnoText(failure);
        return false;
    }
    return true;
}

}  // namespace pe

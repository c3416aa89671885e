/*
 * Reads, replaces, locks and sets aside one file on disk through POSIX calls. A read resolves
 * symbolic links to a target, checks its type before and after opening it, takes a bounded number
 * of bytes and then decides whether the file may be replaced. A write fills a new neighbour,
 * flushes it and renames it over the name it was given; it does not resolve links itself, so a
 * link survives only if the resolved target is passed. Temporary names carry the writer's process
 * id, which is how the cleanup tells abandoned files from those still being written.
 */
#include "engine/io/StoreFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pe {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows

std::string errnoText(int error) { return std::strerror(error); }

// Follows symbolic links to the path they end at, which need not exist yet.
std::optional<std::filesystem::path> followLinks(std::filesystem::path p, std::string& why) {
    // One link is resolved per pass; the bound ends a cycle such as a -> b -> a, which would
    // otherwise never finish.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        // A failed lstat also ends the walk with success, so a dangling link yields the missing
        // name it points to. readStoreFile repeats the lstat and sorts out the error there.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) {
            why = "its link cannot be read (" + ec.message() + ")";
            return std::nullopt;
        }
        // A relative link counts from the folder that holds it: /data/store -> v2/store gives
        // /data/v2/store.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    why = "its symbolic links go round in a loop";
    return std::nullopt;
}

const char* whatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// Appends to `out` until it holds `maxBytes` or the file ends; a short file is still a success. On
// false, errno is that of the failed read.
bool readAtMost(int fd, size_t maxBytes, std::string& out) {
    char buf[64 * 1024];
    while (out.size() < maxBytes) {
        // The bound covers the total: with maxBytes 100000, a full first read of 65536 leaves at
        // most 34464 for the next.
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// Why replacing the file would be wrong or fail, or "" when it may be replaced.
std::string whyNotReplaceable(const std::filesystem::path& file, mode_t mode) {
    // No write bit at all: someone made it read-only, whoever we run as.
    if ((mode & 0222) == 0) return "the file is read-only";
    if (::access(file.c_str(), W_OK) != 0) return "the file cannot be written (" + errnoText(errno) + ")";
    std::filesystem::path folder = file.parent_path();
    // A rename changes the folder's entries, so the folder needs write and search permission too.
    // An empty parent path means the current folder.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
        return "its folder cannot be written (" + errnoText(errno) + ")";
    return {};
}

bool writeAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than offered, so the view shrinks by what went out and the rest
    // is tried again.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing written.
void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Looks at the name itself without following it, so a dangling link counts as taken.
bool existsOrIsLink(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

StoreFileRead readStoreFile(const std::filesystem::path& file, size_t maxBytes) {
    StoreFileRead r;
    // Set first, so that the early returns below report Unusable unless they say otherwise.
    r.kind = StoreFileRead::Kind::Unusable;
    std::optional<std::filesystem::path> target = followLinks(file, r.why);
    if (!target) return r;
    r.target = *target;

    struct stat st {};
    if (::lstat(r.target.c_str(), &st) != 0) {
        // Absent leaves `why` empty and `target` set, so the caller knows where a first write
        // goes.
        if (errno == ENOENT) r.kind = StoreFileRead::Kind::Absent;
        else r.why = errnoText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.why = whatItIs(st.st_mode);
        return r;
    }
    // O_NOFOLLOW makes the open fail if a link has taken the target's place since it was resolved.
    int fd = ::open(r.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        r.why = "it cannot be opened (" + errnoText(errno) + ")";
        return r;
    }
    // What was opened is what counts (the path may have changed since).
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) r.why = "it cannot be examined (" + errnoText(errno) + ")";
    if (ok && !S_ISREG(st.st_mode)) {
        r.why = whatItIs(st.st_mode);
        ok = false;
    } else if (ok && !readAtMost(fd, maxBytes, r.bytes)) {
        r.why = "it cannot be read (" + errnoText(errno) + ")";
        ok = false;
    }
    ::close(fd);
    if (!ok) {
        r.bytes.clear();
        return r;
    }
    // Taken from fstat, not from the bytes read: a 5000-byte file read with maxBytes 1000 gives
    // 1000 bytes and fileSize 5000, which shows that the read was cut.
    r.fileSize = static_cast<size_t>(st.st_size);
    r.why = whyNotReplaceable(r.target, st.st_mode);
    r.kind = r.why.empty() ? StoreFileRead::Kind::Writable : StoreFileRead::Kind::ReadOnly;
    return r;
}

namespace {

constexpr int kTemporaryNameTries = 64;
const char* const kTemporaryInfix = ".tmp.";

std::filesystem::path temporaryName(const std::filesystem::path& file, unsigned serial) {
    std::filesystem::path tmp = file;
    tmp += kTemporaryInfix + std::to_string(::getpid()) + "." + std::to_string(serial);
    return tmp;
}

// A file of our own beside `file`, made anew: never one that is there
// already, never through a link, never a FIFO that would block the open.
int createTemporary(const std::filesystem::path& file, std::filesystem::path& tmp, int& error) {
    // Runs on across calls, so a process does not begin again with names it has already used.
    static unsigned serial = 0;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        tmp = temporaryName(file, serial++);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        error = errno;
        // Another serial helps only against a name already taken; other errors, such as a full
        // disk, would come back on the next try.
        if (error != EEXIST) return -1;
    }
    return -1;
}

// The writer's process id in a temporary name "<file>.tmp.<pid>.<n>", or 0.
pid_t writerOf(std::string_view suffix) {
    pid_t pid = 0;
    size_t i = 0;
    // The limit is tested before each digit is added, so at most nine digits are taken and the
    // value fits 32 bits. "812.3" gives 812; "812", ".3" and a ten-digit number give 0.
    for (; i < suffix.size() && suffix[i] >= '0' && suffix[i] <= '9' && pid < 100'000'000; ++i)
        pid = pid * 10 + (suffix[i] - '0');
    return i > 0 && i < suffix.size() && suffix[i] == '.' ? pid : 0;
}

// Signal 0 sends nothing and merely checks for the process. EPERM would mean that it exists, so
// ESRCH alone counts as gone; our own id is left out because its temporary may be in use.
bool processIsGone(pid_t pid) { return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

// An offset at or past the end gives an empty string, not nullopt, since the seek succeeds and the
// read finds the end.
std::optional<std::string> readStoreFileRange(const std::filesystem::path& target, size_t offset, size_t maxBytes) {
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
    std::string bytes;
    ok = ok && readAtMost(fd, maxBytes, bytes);
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::filesystem::path tmp;
    int openError = 0;
    int fd = createTemporary(file, tmp, openError);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + file.string() + ": " + errnoText(openError);
        return false;
    }
    // The flush must come before the rename, or a crash could leave the final name on incomplete
    // contents.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close may change errno before the message is built.
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        error = "cannot write a temporary file beside " + file.string() + ": " + errnoText(savedErrno);
        ::unlink(tmp.c_str());  // made by us, exclusively: nobody else's file
        return false;
    }
    syncDirectory(file.parent_path());
    return true;
}

size_t removeLeftoverTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp";
    std::filesystem::path folder = file.parent_path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    size_t removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // For the file "store", "store.tmp" leaves "", "store.tmp.812.3" leaves ".812.3", and
        // "store.tmpl" leaves "l", which is kept.
        std::string_view rest = std::string_view(name).substr(prefix.size());
        // The fixed name of earlier versions, or one whose writer has ended.
        bool leftover = rest.empty() || (rest.front() == '.' && processIsGone(writerOf(rest.substr(1))));
        struct stat st {};
        if (!leftover || ::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

StoreLock::StoreLock(const std::filesystem::path& target) : file_(target) {
    file_ += ".lock";
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    struct stat st {};
    struct flock lock {};
    // l_start and l_len stay zero, which with SEEK_SET locks the whole file.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    // F_SETLK returns at once instead of waiting for the other holder.
    if (regular && ::fcntl(fd_, F_SETLK, &lock) == 0) {
        state_ = State::Held;
        return;
    }
    // POSIX allows either error for a conflicting lock. Other failures leave the state at
    // Unavailable.
    if (regular && (errno == EACCES || errno == EAGAIN)) state_ = State::HeldElsewhere;
    ::close(fd_);
    fd_ = -1;
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock; the file stays for the next run
}

std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    for (int n = 1; existsOrIsLink(aside); ++n) {
        // Rebuilt from `file` on each pass, so the suffixes do not pile up: "store.corrupt", then
        // "store.corrupt.1", then "store.corrupt.2".
        aside = file;
        aside += ".corrupt." + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace pe

// The key-value preference store: string values under string keys, kept in
// one XML file. The writes of a frame reach the file together when the
// frame ends (flush), atomically, so a crash leaves either the old or the
// new file, never half of one.
//
// Main thread only, like all game code.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pe {

class StoreLock;

class KeyValueStore {
public:
    // The most a store file may hold. The game's own choices take under 2 KB;
    // the bound keeps start-up and every rewrite quick whatever the file holds.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    // What is kept of a damaged or oversized file: the largest entries go
    // first, leaving 64 KiB for the app's own writes.
    static constexpr size_t kMaxRecoveredBytes = kMaxFileBytes - (64 << 10);
    // How far into an oversized file entries are looked for.
    static constexpr size_t kMaxScannedBytes = 64 * kMaxFileBytes;

    // Reads the file if it exists. A damaged file keeps every entry that can
    // still be read, is moved aside to "<file>.corrupt" (or ".corrupt.1", ...)
    // with one log line saying how many entries were kept and lost, and what
    // was kept is written back at once. A file larger than kMaxFileBytes is
    // read a window at a time and treated the same way. What is kept holds
    // at most kMaxRecoveredBytes (the largest entries are dropped first).
    //
    // A path that is empty, is not a regular file (a folder, a FIFO, a
    // device), cannot be read or is read-only is never moved, replaced or
    // opened for writing: the store keeps its values in memory for the run
    // and says so once. A symbolic link is followed; writes go to its target.
    //
    // One process at a time writes a store: the first holds an advisory
    // lock ("<file>.lock" beside it) while the store is open; a second
    // process reads the same values but keeps its own writes in memory,
    // saying so once, so that neither silently undoes the other's saves.
    explicit KeyValueStore(std::filesystem::path file);
    // Saves what flush() has not yet.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::optional<std::string> get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    // Stores the value in memory; the next flush() writes it. A value equal
    // to the stored one leaves the file as it is. A write that would make
    // the file larger than kMaxFileBytes first drops the entries this run
    // has neither read nor written (other programs' leftovers), the largest
    // first, with a log line; if the app's own values alone are too large,
    // it is refused with a log line (the old value stays, and onWrite is
    // not called).
    void setString(std::string_view key, std::string_view value);
    // Rewrites the file if a value changed since the last flush (a temporary
    // file of its own, fsync, rename): the hosts call it when a frame ends,
    // when the app leaves the screen and at exit. A failed save logs once
    // for each cause and stays pending: every later flush tries again until
    // one lands. False when the file lags behind the values.
    bool flush();

    const std::filesystem::path& file() const { return file_; }
    size_t size() const { return values_.size(); }
    // False when the values live in memory only (see the constructor).
    bool savesToFile() const { return savesToFile_; }

    // Called after every setString, e.g. by the replay trace.
    std::function<void(std::string_view key, std::string_view value)> onWrite;
    // Called after every flush that wrote the file (a page copies it out).
    std::function<void()> onSaved;

private:
    void load();
    void keepInMemory(const std::string& why);
    void keepDamagedFileAside(const std::string& damage, size_t lost);
    bool save(const std::string& bytes);
    bool holdLock();
    std::optional<std::string> dropUnusedEntries(std::string_view keep);

    std::filesystem::path file_;
    std::filesystem::path target_;  // where file_'s links lead: what is read and written
    std::map<std::string, std::string, std::less<>> values_;
    bool savesToFile_ = true;
    bool unsaved_ = false;  // the last save failed: the file lags behind values_
    std::optional<std::string> pending_;  // the file's next bytes, until flush()
    std::string lastSaveError_;           // said once, until a save succeeds
    std::unique_ptr<StoreLock> lock_;     // held while this process writes the file
    // Keys this run has read or written: the app's own, kept when room is made.
    mutable std::set<std::string, std::less<>> used_;
};

// The app profile's store file (AppProfile::storeFileName) in the user's data
// folder (userDataFolder); in the working folder, with a log line, when there is none.
std::filesystem::path defaultStorePath();

// The process-wide store the game uses; opened on first use at
// defaultStorePath() unless setUserStoreFile named another file.
KeyValueStore& userStore();
// Replaces the process-wide store with one on `file` (earlier references to
// userStore() become invalid).
void setUserStoreFile(std::filesystem::path file);
// Flushes the process-wide store, if one is open (FrameStep calls it at
// the end of every frame and on background).
void flushUserStore();

}  // namespace pe

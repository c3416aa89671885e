// The key-value preference store: string values under string keys, kept in
// one XML file. Every write reaches the file at once and atomically, so a
// crash leaves either the old or the new file, never half of one.
//
// Main thread only, like all game code.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pe {

class KeyValueStore {
public:
    // The most a store file may hold. The game's own choices take under 2 KB;
    // the bound keeps start-up and every rewrite quick whatever the file holds.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Reads the file if it exists. A damaged file keeps every entry that can
    // still be read, is moved aside to "<file>.corrupt" (or ".corrupt.1", ...)
    // with one log line saying how many entries were kept and lost, and what
    // was kept is written back at once. A file larger than kMaxFileBytes is
    // read up to that bound and treated the same way.
    //
    // A path that is empty, is not a regular file (a folder, a FIFO, a
    // device), cannot be read or is read-only is never moved, replaced or
    // opened for writing: the store keeps its values in memory for the run
    // and says so once. A symbolic link is followed; writes go to its target.
    explicit KeyValueStore(std::filesystem::path file);

    std::optional<std::string> get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    // Stores the value and rewrites the file ("<file>.tmp", fsync, rename);
    // a value equal to the stored one leaves the file as it is. A failed
    // write logs; the value is kept in memory all the same. A write that
    // would make the file larger than kMaxFileBytes is refused with a log
    // line (the old value stays, and onWrite is not called).
    void setString(std::string_view key, std::string_view value);

    const std::filesystem::path& file() const { return file_; }
    size_t size() const { return values_.size(); }
    // False when the values live in memory only (see the constructor).
    bool savesToFile() const { return savesToFile_; }

    // Called after every setString, e.g. by the replay trace.
    std::function<void(std::string_view key, std::string_view value)> onWrite;

private:
    void load();
    void keepInMemory(const std::string& why);
    void keepDamagedFileAside(const std::string& damage, size_t lost);
    bool save(const std::string& bytes) const;

    std::filesystem::path file_;
    std::filesystem::path target_;  // where file_'s links lead: what is read and written
    std::map<std::string, std::string, std::less<>> values_;
    bool savesToFile_ = true;
    bool unsaved_ = false;  // the last save failed: the file lags behind values_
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

}  // namespace pe

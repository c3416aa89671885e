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
    // Reads the file if it exists. A damaged or unreadable file is moved aside
    // to "<file>.corrupt" (or ".corrupt.1", ...) with one log line, and the
    // store starts empty; the next write makes a sound file.
    explicit KeyValueStore(std::filesystem::path file);

    std::optional<std::string> get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    // Stores the value and rewrites the file ("<file>.tmp", fsync, rename);
    // a value equal to the stored one leaves the file as it is. A failed
    // write logs; the value is kept in memory all the same.
    void setString(std::string_view key, std::string_view value);

    const std::filesystem::path& file() const { return file_; }
    size_t size() const { return values_.size(); }

    // Called after every setString, e.g. by the replay trace.
    std::function<void(std::string_view key, std::string_view value)> onWrite;

private:
    void load();
    bool save() const;
    void moveDamagedFileAside(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool unsaved_ = false;  // the last save failed: the file lags behind values_
};

// The user's data folder's "UserDefault.xml".
std::filesystem::path defaultStorePath();

// The process-wide store the game uses; opened on first use at
// defaultStorePath() unless setUserStoreFile named another file.
KeyValueStore& userStore();
// Replaces the process-wide store with one on `file` (earlier references to
// userStore() become invalid).
void setUserStoreFile(std::filesystem::path file);

}  // namespace pe

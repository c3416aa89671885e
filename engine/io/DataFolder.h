// The user's data folder, where the engine keeps the app's files (the
// key-value store). The platform's backend finds it (setDataFolderFinder);
// the store's file itself is written by StoreFile.h.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pe {

// The folder for the files of the app `appName`, made if need be; nullopt
// with `why` when there is none.
using DataFolderFinder =
    std::function<std::optional<std::filesystem::path>(const std::string& appName, std::string& why)>;
void setDataFolderFinder(DataFolderFinder finder);
// Through the installed finder, for the app profile's name; without a
// finder: nullopt ("this platform has none").
std::optional<std::filesystem::path> userDataFolder(std::string& why);

// The base of users' data folders by the XDG rule: $XDG_DATA_HOME when it is
// an absolute path, else $HOME/.local/share when HOME is one; an empty or
// relative value is ignored, and `note` then says so and what is used
// instead. nullopt (with `why`) when neither gives a folder.
struct XdgDataHome {
    std::optional<std::filesystem::path> folder;
    std::string note;  // a value that was ignored, for a log line; "" when none was
    std::string why;   // no folder: why not
};
XdgDataHome xdgDataHome(const char* xdgDataHomeValue, const char* homeValue);

}  // namespace pe

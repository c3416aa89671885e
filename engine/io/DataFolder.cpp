/*
 * Finds where the app's files go: userDataFolder asks the installed finder, while xdgDataHome
 * applies a rule to the two values it is given, without reading the environment or the disk.
 */
#include "engine/io/DataFolder.h"

#include "engine/base/AppProfile.h"

namespace pe {

namespace {
DataFolderFinder& finder() {
    static DataFolderFinder f;
    return f;
}
}  // namespace

void setDataFolderFinder(DataFolderFinder f) { finder() = std::move(f); }

std::optional<std::filesystem::path> userDataFolder(std::string& why) {
    if (!finder()) {
        why = "this platform has none";
        return std::nullopt;
    }
    return finder()(appProfile().name, why);
}

}  // namespace pe

namespace pe {

namespace {
// Where `value` of `name` cannot serve, in words; "" when it can.
std::string unusable(const char* name, const char* value) {
    // The order matters: null is ruled out before the first character is read, and an empty value
    // would otherwise be reported as relative.
    if (!value) return std::string(name) + " is not set";
    if (!*value) return std::string(name) + " is empty";
    if (!std::filesystem::path(value).is_absolute()) return std::string(name) + " is relative (\"" + value + "\")";
    return {};
}
}  // namespace

XdgDataHome xdgDataHome(const char* xdgDataHomeValue, const char* homeValue) {
    XdgDataHome r;
    std::string xdgWrong = unusable("XDG_DATA_HOME", xdgDataHomeValue);
    if (xdgWrong.empty()) {
        r.folder = std::filesystem::path(xdgDataHomeValue);
        return r;
    }
    std::string homeWrong = unusable("HOME", homeValue);
    if (!homeWrong.empty()) {
        r.why = xdgWrong + " and " + homeWrong;
        return r;
    }
    r.folder = std::filesystem::path(homeValue) / ".local" / "share";
    // An unset variable leaves no note, only one that was set and passed over. With "data" and
    // HOME "/home/u", the folder is /home/u/.local/share and the note calls "data" relative.
    if (xdgDataHomeValue) r.note = xdgWrong + ": ignored, using " + r.folder->string();
    return r;
}

}  // namespace pe

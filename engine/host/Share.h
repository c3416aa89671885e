// Handing something to the player's other apps (share), and a short note
// the platform shows beside the game (a line on the page in a browser).
// A host installs the handlers; without them share puts the text on the
// clipboard and a note is a log line.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pe {

struct ShareRequest {
    std::string text;             // what is said
    std::string url;              // the address shared with it; empty: the host's own, if any
    std::filesystem::path file;   // a picture to share along, where the platform takes files; empty: none
    bool saveWithoutSheet = false;  // where no share sheet takes the picture, save it instead (a browser's download)
};

using ShareHandler = std::function<bool(const ShareRequest&)>;
// True when the platform took it (a share sheet opened, or the text was copied).
bool share(const ShareRequest& request);
void setShareHandler(ShareHandler handler);
// Whether a host installed a share sheet (else share is the clipboard).
bool hasShareSheet();

using NoteHandler = std::function<void(std::string_view text)>;
void showNote(std::string_view text);
void setNoteHandler(NoteHandler handler);

// The text and address as one line ("text address"), as a clipboard takes them.
std::string shareLine(const ShareRequest& request);

}  // namespace pe

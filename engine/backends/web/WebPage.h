// The browser page around the game: what its address asks for, its console,
// links out, the store kept in IndexedDB, and the page's visibility.
//
// Implements: the test hooks of the address (?trace, ?autoplay, ?seed=N,
// ?frametimes);
// console lines; links opened in a new tab (web addresses only); the store's
// file and the photo album in folders that the page mirrors into IndexedDB
// (read before the game starts, written back after every write); whether the
// page is hidden; the browser's language.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/host/Pictures.h"
#include "engine/host/Share.h"

namespace pe::web {

struct PageOptions {
    bool trace = false;             // ?trace: the trace's JSON lines on the console
    bool autoplay = false;          // ?autoplay: the game plays itself
    std::optional<unsigned> seed;   // ?seed=N: the random seed after start-up
    bool frameTimes = false;        // ?frametimes: each frame timed until the GPU is done (benchmarks)
};

// The options in the page's address; an unreadable seed is left out with a log line.
PageOptions pageOptions();
// How a line shows on the console: the trace's and the reports' lines as
// console.log, the game's own log as console.info; warnings and errors stay
// for real faults.
enum class ConsoleLevel { Log, Info };
void consoleLine(const std::string& line, ConsoleLevel level = ConsoleLevel::Log);
// The engine's log lines to the console as info, not through stderr (which
// the page's console shows as warnings).
void logToConsole();

// The store's file, in the folder the page mirrors into IndexedDB.
std::filesystem::path storeFile();
// Copies the store's folder and the album into IndexedDB now, or as soon as
// the copy under way ends; a folder's copy is one IndexedDB transaction, so a
// closed tab leaves the old or the new.
void syncStore();

// Opens a web address (http, https), or a page of the site by its name
// ("privacy.html"), in a new tab; anything else is refused with a log line.
bool openInNewTab(std::string_view url);

// Hands text, an address (the page's own when empty) and a picture of the
// module's file system to the browser's share sheet (Web Share) where it
// has one, the picture only where it takes files; else copies the text and
// address and says so in a note, or, for a picture a grown-up shares from
// the album (`saveWithoutSheet`), saves it as a download.
bool share(const ShareRequest& request);

// Where the player's pictures are written in the module's file system: the
// photo album, kept in IndexedDB beside the store.
std::filesystem::path picturesFolder();
// What the album keeps: the newest photos within both bounds. A wardrobe's
// photo is about 0.1 MB on a 768 x 1024 screen, 0.3 MB at 1536 x 2048 and
// 0.5 MB at 2048 x 2732, so the count bounds it; the bytes keep a screen
// larger still within what every engine's storage grants a site.
inline constexpr PictureBound kAlbumBound{24, 32u << 20};
// Keeps a photo just written in the album, nothing of the browser's own
// showing (no download): the oldest beyond kAlbumBound go, and the album
// is written back to IndexedDB.
bool keepInAlbum(const std::filesystem::path& file);

// The canvas's size in CSS pixels.
Size canvasCssSize();

// Lets the browser draw and handle events, where it can pause the module
// (WebAssembly's promise integration) and the caller runs under the
// promising entry the page calls; otherwise returns at once.
void yieldToBrowser();

bool pageHidden();
// The browser's preferred language as its tag ("fr-CA"); empty when it gives none.
std::string browserLanguage();
// Whether the browser's user asks for less motion (prefers-reduced-motion).
bool prefersReducedMotion();
// Called with true when the page becomes hidden, false when it is visible again.
void onVisibilityChange(std::function<void(bool hidden)> callback);

}  // namespace pe::web

#include "engine/backends/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Pictures.h"
#include "engine/host/ReplayCommandLine.h"

namespace pe::web {

namespace {

// The value of `name` in the address's query ("" for a bare ?name), or
// null when absent. The caller frees it.
EM_JS(char*, pimbrella_query_value, (const char* name), {
    var params = new URLSearchParams(window.location.search);
    var key = UTF8ToString(name);
    if (!params.has(key)) return 0;
    var value = params.get(key);
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

EM_JS(void, pimbrella_console_line, (const char* line, int info), {
    var text = UTF8ToString(line);
    if (info) console.info(text);
    else console.log(text);
});

// The store's folder is mounted on IndexedDB before the game starts; this
// writes it back (store.pre.js: one copy at a time, a failure said once and
// tried again at the next save).
EM_JS(void, pimbrella_sync_store, (), {
    if (Module.pimbrellaSyncStore) Module.pimbrellaSyncStore();
});

// The page's share (page.js); a page without it drops it with a line.
EM_JS(void, pimbrella_share, (const char* text, const char* url, const char* file, int save), {
    var f = UTF8ToString(file), photo = null;
    if (f) {
        try { photo = {name: f.split('/').pop(), bytes: FS.readFile(f)}; } catch (e) { photo = null; }
    }
    if (window.pimbrellaShare) window.pimbrellaShare(UTF8ToString(text), UTF8ToString(url), photo, !!save);
    else console.log('share: this page cannot share');
});


// A page of the site by its bare name, as an address beside the page's own.
EM_JS(void, pimbrella_open_site_page, (const char* name), {
    var opened = window.open(new URL(UTF8ToString(name), window.location.href).href, '_blank', 'noopener');
    if (!opened) console.log('the browser kept a new tab from opening');
});

EM_JS(void, pimbrella_open_tab, (const char* url), {
    var opened = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    if (!opened) console.warn('the browser kept a new tab from opening');
});

EM_JS(double, pimbrella_canvas_css_size, (int height), {
    var box = Module.canvas.getBoundingClientRect();
    return height ? box.height : box.width;
});

// The page wraps this import to pause the module until the next animation
// frame (page.js); as compiled it does nothing.
EM_JS(void, pimbrella_yield_frame, (), {});

// The browser's preferred language ("fr-CA"), or null. The caller frees it.
EM_JS(char*, pimbrella_browser_language, (), {
    var tag = (typeof navigator !== 'undefined' && navigator.language) || '';
    if (!tag) return 0;
    var size = lengthBytesUTF8(tag) + 1;
    var text = _malloc(size);
    stringToUTF8(tag, text, size);
    return text;
});

EM_JS(int, pimbrella_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

// Keeps a bare ?name (an empty string) apart from an absent one (nullopt). The text came from
// _malloc, so free is its deleter.
std::optional<std::string> queryValue(const char* name) {
    std::unique_ptr<char, decltype(&std::free)> text(pimbrella_query_value(name), &std::free);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

std::function<void(bool)>& visibilityCallback() {
    static std::function<void(bool)> callback;
    return callback;
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (visibilityCallback()) visibilityCallback()(e->hidden);
    return EM_FALSE;
}

}  // namespace

PageOptions pageOptions() {
    PageOptions o;
    o.trace = queryValue("trace").has_value();
    o.autoplay = queryValue("autoplay").has_value();
    o.frameTimes = queryValue("frametimes").has_value();
    // The replay driver's --seed rule, so that a seed means the same run in both.
    if (std::optional<std::string> seed = queryValue("seed")) {
        if (std::optional<unsigned> v = parseSeed(*seed)) o.seed = *v;
        else log("page: ?seed needs a whole number from 0 to 4294967295, not \"%s\"; the game's own seed stays",
                 seed->c_str());
    }
    return o;
}

void consoleLine(const std::string& line, ConsoleLevel level) {
    pimbrella_console_line(line.c_str(), level == ConsoleLevel::Info ? 1 : 0);
}

void logToConsole() {
    setLogToStderr(false);
    addLogSink([](std::string_view line) { consoleLine(std::string(line), ConsoleLevel::Info); });
}

std::filesystem::path storeFile() { return "/store/UserDefault.xml"; }

void syncStore() { pimbrella_sync_store(); }

namespace {
// "privacy.html": letters, digits and dashes, then ".html"; nothing that
// could name another folder or another site.
bool isSitePageName(std::string_view name) {
    constexpr std::string_view kTail = ".html";
    if (name.size() <= kTail.size() || name.substr(name.size() - kTail.size()) != kTail) return false;
    for (char c : name.substr(0, name.size() - kTail.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}
}  // namespace

bool share(const ShareRequest& request) {
    pimbrella_share(request.text.c_str(), request.url.c_str(), request.file.string().c_str(),
                    request.saveWithoutSheet ? 1 : 0);
    return true;
}

bool openInNewTab(std::string_view url) {
    if (isSitePageName(url)) {
        pimbrella_open_site_page(std::string(url).c_str());
        return true;
    }
    if (!isWebUrl(url)) {
        log("open URL refused (only http and https pages are opened): %.*s", static_cast<int>(url.size()), url.data());
        return false;
    }
    pimbrella_open_tab(std::string(url).c_str());
    return true;
}

std::filesystem::path picturesFolder() { return "/photos"; }

bool keepInAlbum(const std::filesystem::path& file) {
    std::error_code ec;
    for (const std::filesystem::path& old : picturesBeyond(picturesFolder(), kAlbumBound))
        if (!std::filesystem::remove(old, ec))
            log("album: %s could not be deleted (%s)", old.string().c_str(), ec.message().c_str());
    syncStore();
    return std::filesystem::exists(file, ec);
}

Size canvasCssSize() {
    return {static_cast<float>(pimbrella_canvas_css_size(0)), static_cast<float>(pimbrella_canvas_css_size(1))};
}

void yieldToBrowser() { pimbrella_yield_frame(); }

std::string browserLanguage() {
    std::unique_ptr<char, decltype(&std::free)> tag(pimbrella_browser_language(), &std::free);
    return tag ? std::string(tag.get()) : std::string();
}

bool prefersReducedMotion() { return pimbrella_prefers_reduced_motion() != 0; }

bool pageHidden() {
    EmscriptenVisibilityChangeEvent e;
    // A status that cannot be read counts as visible.
    return emscripten_get_visibility_status(&e) == EMSCRIPTEN_RESULT_SUCCESS && e.hidden;
}

// There is one slot, so a second call replaces the first callback. Only changes are reported: a
// caller that starts on a hidden page must ask pageHidden itself, as startLoop does.
void onVisibilityChange(std::function<void(bool)> callback) {
    visibilityCallback() = std::move(callback);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}

}  // namespace pe::web


/*
 * Builds the long texts as lists of plain paragraphs. The privacy list runs the compiled-in page
 * through a small scanner, which finds bare heading and paragraph elements one after another and
 * strips each to text, then adds the settings' address if it is a web one. The about list mixes
 * fixed sentences with the version and a picture scale measured from the pack. No state is kept
 * between calls.
 */
#include "overlays/CornerTexts.h"

#include <cstdio>
#include <optional>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "engine/host/OpenUrl.h"
#include "engine/io/Assets.h"
#include "engine/io/ImageInfo.h"
#include "platform/Extras.h"

namespace {

constexpr std::string_view kBlocks[] = {"h1", "h2", "p"};
// The pack's widest picture, drawn for the 768-point-wide design window.
constexpr const char* kScalePicture = "play_screen.png";
constexpr float kDesignWidth = 768;

struct Entity {
    std::string_view name, text;
};
constexpr Entity kEntities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                {"&#39;", "'"}, {"&nbsp;", " "}, {"&rsquo;", "'"}};

// The text of markup without its tags, blanks made single.
std::string plain(std::string_view markup) {
    std::string out;
    // A blank is only noted here and written before the next visible character, so leading and
    // trailing blanks vanish and a run shrinks to one, even across a tag: "a <b> b" gives "a b".
    bool inTag = false, blank = false;
    for (size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        bool decoded = false;
        for (const Entity& e : kEntities)
            if (markup.substr(i, e.name.size()) == e.name) {
                out += e.text;
                // The loop's own ++i takes the last step. Decoded text is not scanned again, so
                // "&amp;lt;" ends as "&lt;" and a decoded "<" opens no tag.
                i += e.name.size() - 1;
                decoded = true;
                break;
            }
        if (!decoded) out += c;
    }
    return out;
}

// The next block element at or after `from`: its tag's end and the element's end.
std::optional<std::pair<size_t, size_t>> nextBlock(std::string_view html, size_t from, std::string_view& tag) {
    std::optional<std::pair<size_t, size_t>> best;
    for (std::string_view t : kBlocks) {
        // The whole tag must match, so one with attributes is passed over.
        const std::string open = "<" + std::string(t) + ">", close = "</" + std::string(t) + ">";
        const size_t at = html.find(open, from);
        if (at == std::string_view::npos || (best && at >= best->first)) continue;
        const size_t end = html.find(close, at);
        // With no closing tag after it, no later element of this kind can be complete either.
        if (end == std::string_view::npos) continue;
        best = {at + open.size(), end};
        tag = t;
    }
    return best;
}

}  // namespace

std::vector<std::string> pageParagraphs(std::string_view html) {
    std::vector<std::string> out;
    std::string_view tag;
    for (size_t from = 0; auto block = nextBlock(html, from, tag);) {
        out.push_back(plain(html.substr(block->first, block->second - block->first)));
        // Resuming at the closing tag, which matches no opening one, moves the search forward each
        // round, so the loop ends.
        from = block->second;
    }
    return out;
}

std::vector<std::string> privacyParagraphs() {
    std::vector<std::string> out = pageParagraphs(privacyPageHtml());
    const std::string& url = appSettings().privacyPolicyUrl;
    if (pe::isWebUrl(url)) out.push_back("The publisher's privacy page: " + url);
    return out;
}

std::vector<std::string> aboutParagraphs() {
    std::vector<std::string> out{"Pimbrella",
                                 std::string("Version ") + GameController::getInstance()->getExtras()->getVersion()};
    std::optional<pe::Size> size;
    if (auto bytes = pe::readAsset(kScalePicture)) size = pe::readPngSize(*bytes);
    char scale[96];
    // A picture 1152 pixels wide gives 1152 / 768, printed by %g as 1.5.
    if (size) std::snprintf(scale, sizeof scale, "Pictures: %g pixels a point (a screen %g points wide)",
                            size->width / kDesignWidth, kDesignWidth);
    else std::snprintf(scale, sizeof scale, "Pictures: the pack cannot be read here");
    out.push_back(scale);
    out.push_back("The browser and desktop versions show no ads, sell nothing and track no one: nothing about the "
                  "player or the device is sent anywhere.");
    out.push_back("On Android the game asks the host app for an ad at every change of screen except to the "
                  "splash and title screens; which ads the host shows is the host's own.");
    return out;
}

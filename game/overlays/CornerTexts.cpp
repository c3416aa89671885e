#include "overlays/CornerTexts.h"

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <utility>

#include "app/AppSettings.h"
#include "app/GameController.h"
#include "engine/host/Language.h"
#include "engine/host/OpenUrl.h"
#include "engine/io/Assets.h"
#include "engine/io/ImageInfo.h"
#include "overlays/CornerWords.h"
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
        const std::string open = "<" + std::string(t) + ">", close = "</" + std::string(t) + ">";
        const size_t at = html.find(open, from);
        if (at == std::string_view::npos || (best && at >= best->first)) continue;
        const size_t end = html.find(close, at);
        if (end == std::string_view::npos) continue;
        best = {at + open.size(), end};
        tag = t;
    }
    return best;
}

const CornerWords& words() { return cornerWords(pe::systemLanguage()); }

// `text` with each placeholder replaced.
std::string filled(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string out(text);
    for (const auto& [name, value] : values)
        if (size_t at = out.find(name); at != std::string::npos) out.replace(at, name.size(), value);
    return out;
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

std::vector<std::string> pageParagraphs(std::string_view html, std::string_view language) {
    if (!language.empty()) {
        const size_t at = html.find("<section id=\"" + std::string(language) + "\" lang=\"" + std::string(language) + "\">");
        if (at == std::string_view::npos) return {};
        html = html.substr(at, html.find("</section>", at) - at);
    }
    std::vector<std::string> out;
    std::string_view tag;
    for (size_t from = 0; auto block = nextBlock(html, from, tag);) {
        out.push_back(plain(html.substr(block->first, block->second - block->first)));
        from = block->second;
    }
    return out;
}

std::vector<std::string> privacyParagraphs() {
    std::vector<std::string> out = pageParagraphs(privacyPageHtml(), words().pageLanguage);
    if (out.empty()) out = pageParagraphs(privacyPageHtml(), cornerWords("en").pageLanguage);
    const std::string& url = appSettings().privacyPolicyUrl;
    if (pe::isWebUrl(url)) out.push_back(filled(words().publisherPrivacy, {{"{url}", url}}));
    return out;
}

std::vector<std::string> aboutParagraphs() {
    std::vector<std::string> out{"Pimbrella",
                                 filled(words().version, {{"{v}", GameController::getInstance()->getExtras()->getVersion()}})};
    std::optional<pe::Size> size;
    if (auto bytes = pe::readAsset(kScalePicture)) size = pe::readPngSize(*bytes);
    if (size) out.push_back(filled(words().pictureScale, {{"{n}", number(size->width / kDesignWidth)},
                                                          {"{w}", number(kDesignWidth)}}));
    else out.push_back(std::string(words().packUnreadable));
    out.push_back(std::string(words().noAds));
    out.push_back(std::string(words().androidAds));
    return out;
}

/*
 * Keeps the two children's looks, turns them to and from their stored text, and works out which
 * colours and patches a picture needs for them. The single Looks object registers itself with the
 * texture cache as the source of recolours, so the cache asks recolourFor() by asset name. That
 * answer is computed from looks_ at the time of asking. Every change therefore sets looks_ first
 * and calls recolourAgain() last.
 */
#include "overlays/Look.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/GameController.h"
#include "engine/base/Log.h"
#include "engine/core/TextureCache.h"
#include "overlays/LookArt.h"

namespace {

using namespace std::string_view_literals;

// Positions in the tables of Look.h, kept in step by hand: reordering kSkinTones or kHairColours
// would shift the default looks and also the meaning of numbers already stored.
constexpr int kPeach = 1, kSand = 2;       // kSkinTones
constexpr int kChestnut = 2, kBrown = 3;  // kHairColours

// The hair's swap leaves out its darkest shades: the pupils and the outlines
// lie near the dark hair's line there.
constexpr float kHairDarkest = 0.6f;

// The words are views into `text`, which must outlive them. Runs of spaces give no empty words.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Accepts a whole number from 0 to count - 1 and nothing around it: with a count of 8, "7" passes,
// while "8", "-1", "3x" and an empty text do not.
std::optional<int> number(std::string_view text, int count) {
    int v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || v < 0 || v >= count) return std::nullopt;
    return v;
}

std::optional<bool> flag(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

}  // namespace

std::string_view childName(Child c) { return c == Child::Girl ? "girl" : "boy"; }

// Both style names must stay in kHairStyles, since the index is taken without a check.
Look defaultLook(Child c) {
    if (c == Child::Girl) return {kPeach, *hairStyleIndex("long"), kBrown};
    return {kSand, *hairStyleIndex("tufty"), kChestnut};
}

std::optional<int> hairStyleIndex(std::string_view name) {
    auto it = std::find(kHairStyles.begin(), kHairStyles.end(), name);
    if (it == kHairStyles.end()) return std::nullopt;
    return static_cast<int>(it - kHairStyles.begin());
}

// Hair goes in by name, so it survives a reordering of kHairStyles, while skin and hair colour go
// in as positions. The indices must already be in range.
std::string encodeLook(const Look& look) {
    std::string s = "skin=" + std::to_string(look.skin);
    s += " hair=" + std::string(kHairStyles[look.hair]);
    s += " hairColour=" + std::to_string(look.hairColour);
    s += look.glasses ? " glasses=1" : " glasses=0";
    s += look.hearingAids ? " hearingAids=1" : " hearingAids=0";
    return s;
}

std::optional<Look> decodeLook(std::string_view text) {
    Look look;
    // One bit for each field already read, to catch repeats and gaps.
    unsigned seen = 0;
    for (std::string_view word : words(text)) {
        size_t eq = word.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
        unsigned bit = 0;
        bool ok = false;
        if (key == "skin"sv) {
            bit = 1;
            auto v = number(value, kSkinTones.size());
            if ((ok = v.has_value())) look.skin = *v;
        } else if (key == "hair"sv) {
            bit = 2;
            auto v = hairStyleIndex(value);
            if ((ok = v.has_value())) look.hair = *v;
        } else if (key == "hairColour"sv) {
            bit = 4;
            auto v = number(value, kHairColours.size());
            if ((ok = v.has_value())) look.hairColour = *v;
        } else if (key == "glasses"sv) {
            bit = 8;
            auto v = flag(value);
            if ((ok = v.has_value())) look.glasses = *v;
        } else if (key == "hearingAids"sv) {
            bit = 16;
            auto v = flag(value);
            if ((ok = v.has_value())) look.hearingAids = *v;
        }
        // An unknown key leaves `ok` false and is refused here like a bad value; a second "skin"
        // finds bit 1 already set.
        if (!ok || (seen & bit)) return std::nullopt;
        seen |= bit;
    }
    // 1 + 2 + 4 + 8 + 16 = 31 means all five fields came; without glasses the sum is 23 and the
    // text is refused.
    if (seen != 31) return std::nullopt;
    return look;
}

pe::trace::Object lookJson(const Look& look) {
    return {{"skin", look.skin},
            {"hair", kHairStyles[look.hair]},
            {"hairColour", look.hairColour},
            {"glasses", look.glasses},
            {"hearingAids", look.hearingAids}};
}

Looks& Looks::instance() {
    static Looks looks;
    return looks;
}

Looks::Looks() : looks_{defaultLook(Child::Girl), defaultLook(Child::Boy)} {
    // Capturing `this` holds because the one instance is a static that lives until the program
    // ends.
    pe::TextureCache::instance().setRecolourSource([this](std::string_view name) { return recolourFor(name); });
}

// Changing a key would leave looks already stored under it unread.
const char* Looks::storeKey(Child c) { return c == Child::Girl ? "lookGirl" : "lookBoy"; }

void Looks::restore() {
    GameController* gc = GameController::getInstance();
    for (Child c : kChildren) {
        std::string text = gc->getStringForKey(storeKey(c), "");
        // Nothing stored is the ordinary case and stays silent; only a text that fails to decode
        // is logged.
        std::optional<Look> look = text.empty() ? std::nullopt : decodeLook(text);
        if (!text.empty() && !look)
            pe::log("look: the stored %s \"%s\" is no look; the %s keeps the default look", storeKey(c), text.c_str(),
                    std::string(childName(c)).c_str());
        looks_[index(c)] = look.value_or(defaultLook(c));
        if (!(of(c) == defaultLook(c))) trace(c, "restore");
    }
    // Once, after both children are set, so that pictures are not redone for a half-restored pair.
    pe::TextureCache::instance().recolourAgain();
}

void Looks::choose(Child c, const Look& look, std::string_view how) {
    if (look == of(c)) return;
    // Set before trace() and recolourAgain(), as both work from looks_ and not from the argument.
    looks_[index(c)] = look;
    GameController::getInstance()->setStringForKey(storeKey(c), encodeLook(look));
    trace(c, how);
    pe::TextureCache::instance().recolourAgain();
}

// Neither stores nor traces, so a later restore() brings the stored looks back.
void Looks::reset() {
    looks_ = {defaultLook(Child::Girl), defaultLook(Child::Boy)};
    pe::TextureCache::instance().recolourAgain();
}

void Looks::trace(Child c, std::string_view op) const {
    pe::trace::emit("look", {{"child", childName(c)}, {"op", op}, {"look", lookJson(of(c))}});
}

pe::Recolour Looks::recolourFor(std::string_view assetName) const {
    pe::Recolour r;
    // Goes through both children, as one picture may be listed for each; their patches and swaps
    // add up in the same result.
    for (Child c : kChildren) {
        const LookArt& art = lookArt(c);
        auto picture = std::find_if(art.pictures.begin(), art.pictures.end(),
                                    [&](const LookPicture& p) { return p.name == assetName; });
        if (picture == art.pictures.end()) continue;
        const Look& look = of(c);
        // Each trait is compared with the pack's on its own: a girl changed only to skin 3 gets
        // one swap, from art.skin to olive, and no patches. Glasses and hearing aids play no part
        // here.
        const Look pack = defaultLook(c);
        if (look.hair != pack.hair)
            for (const HairPatch& h : art.styles)
                if (h.picture == assetName && h.style == kHairStyles[look.hair])
                    r.patches.push_back({std::string(h.patch), h.x, h.y});
        auto swap = [&](pe::Color3B from, pe::Color3B to, float darkest) {
            pe::ColourSwap s{from, to, darkest};
            // The bounds come from this child's own entry for the picture, so each child's swaps
            // carry their own left and right.
            s.left = picture->left, s.right = picture->right;
            r.swaps.push_back(s);
        };
        if (look.skin != pack.skin) swap(art.skin, kSkinTones[look.skin].colour, 0.4f);
        if (look.hairColour != pack.hairColour) swap(art.hair, kHairColours[look.hairColour].colour, kHairDarkest);
    }
    return r;
}

void Looks::reportState(pe::trace::Object& state) const {
    pe::trace::Object shown = pe::trace::Object::object();
    // The whole look is compared, so glasses alone are enough to report a child, though they
    // recolour nothing.
    for (Child c : kChildren)
        if (!(of(c) == defaultLook(c))) shown[std::string(childName(c))] = lookJson(of(c));
    if (!shown.empty()) state["look"] = shown;
}

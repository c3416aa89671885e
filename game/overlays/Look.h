// How each child looks: skin tone, hair style and colour, glasses and
// hearing aids, chosen on the title screen and kept in the store under keys
// of their own ("lookGirl", "lookBoy").
//
// The pack draws each child once, in its own skin and hair colours; another
// look is the same pictures decoded in other colours (the engine's recolour
// of a texture), so no picture is copied per look. The default look is the
// pack's own: it recolours nothing, writes nothing and traces nothing, and
// the dump's state shows a child's look only once it differs from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Types.h"
#include "engine/core/Recolour.h"
#include "engine/host/Trace.h"

enum class Child { Girl, Boy };
inline constexpr std::array<Child, 2> kChildren = {Child::Girl, Child::Boy};
std::string_view childName(Child c);

struct Look {
    int skin = 0;        // index into kSkinTones
    int hair = 0;        // index into kHairStyles
    int hairColour = 0;  // index into kHairColours
    bool glasses = false;
    bool hearingAids = false;
    bool operator==(const Look&) const = default;
};

struct Swatch {
    std::string_view name;
    pe::Color3B colour;
};

// From very light to very deep, cool and warm undertones among them.
inline constexpr std::array<Swatch, 8> kSkinTones = {{
    {"porcelain", {0xfb, 0xe4, 0xda}},  // very light, cool
    {"peach", {0xf9, 0xd3, 0xb4}},      // light, warm: the girl's in the pack
    {"sand", {0xf2, 0xc2, 0x9c}},       // light, golden: the boy's in the pack
    {"olive", {0xd3, 0xa7, 0x7e}},      // medium, olive
    {"honey", {0xc0, 0x85, 0x54}},      // medium, warm
    {"rosewood", {0x9c, 0x66, 0x4f}},   // brown, cool
    {"cocoa", {0x74, 0x46, 0x2a}},      // deep, warm
    {"ebony", {0x4c, 0x30, 0x2a}},      // very deep, cool
}};

// "long" (straight, to the shoulders) is the girl's in the pack and "tufty"
// (short) the boy's; any style is open to either child.
inline constexpr std::array<std::string_view, 7> kHairStyles = {"long", "tufty", "puffs",  "braids",
                                                                "locs", "curly", "cropped"};

inline constexpr std::array<Swatch, 7> kHairColours = {{
    {"black", {0x24, 0x1c, 0x1c}},
    {"dark brown", {0x3d, 0x2a, 0x22}},
    {"chestnut", {0x6e, 0x43, 0x28}},  // the boy's in the pack
    {"brown", {0x7a, 0x4a, 0x2a}},     // the girl's in the pack
    {"auburn", {0x8e, 0x3e, 0x22}},
    {"ginger", {0xc4, 0x6a, 0x30}},
    {"blonde", {0xd8, 0xb0, 0x68}},
}};

// The pack's own look of each child.
Look defaultLook(Child c);
std::optional<int> hairStyleIndex(std::string_view name);

// The stored text of a look: "skin=3 hair=puffs hairColour=2 glasses=1 hearingAids=0".
std::string encodeLook(const Look& look);
// Every field once, in any order, each in range; nothing else.
std::optional<Look> decodeLook(std::string_view text);
// {"skin":3,"hair":"puffs","hairColour":2,"glasses":true,"hearingAids":false}
pe::trace::Object lookJson(const Look& look);

// The two children's looks, for the whole run.
class Looks {
public:
    static Looks& instance();

    const Look& of(Child c) const { return looks_[index(c)]; }
    // Reads both looks from the store (at launch); a stored text that is no
    // look leaves that child's default with one log line, and the text as it
    // was. Traced for each child whose look is not the default.
    void restore();
    // A new look for `c` (`how`: "pick", "surprise"): stored, traced, and
    // every picture of the child loaded so far drawn anew. No change: nothing.
    void choose(Child c, const Look& look, std::string_view how);
    // Every child back to the pack's look, the store untouched (tests).
    void reset();

    static const char* storeKey(Child c);
    // The colours an asset's pixels take for the looks now: none for a
    // picture that shows no child, or shows them as the pack draws them.
    pe::Recolour recolourFor(std::string_view assetName) const;
    // "look": {"girl": {...}} for each child whose look is not the default;
    // nothing when both are.
    void reportState(pe::trace::Object& state) const;

private:
    Looks();
    static size_t index(Child c) { return c == Child::Girl ? 0 : 1; }
    void trace(Child c, std::string_view op) const;
    std::array<Look, 2> looks_;
};

// What the pack draws of each child that a look recolours: the child's own
// skin and hair colours, and the pictures that show the child. Generated with
// the pictures (LookArtTable.cpp, from tools/art_looks.py).
#pragma once

#include <span>
#include <string_view>

#include "engine/base/Types.h"
#include "overlays/Look.h"

struct LookPicture {
    std::string_view name;
    float left = 0, right = 1;  // where the child stands in it, in parts of its width
};

// A picture of the child in another hair style: the patch laid over the
// pack's picture, and where (pixels from its top left).
struct HairPatch {
    std::string_view picture;
    std::string_view style;  // a name of kHairStyles
    std::string_view patch;
    int x = 0, y = 0;
};

struct LookArt {
    pe::Color3B skin;  // the pack's skin colour of the child, in full light
    pe::Color3B hair;  // and of the child's own hair
    std::span<const LookPicture> pictures;  // every picture showing the child's skin or hair
    std::span<const HairPatch> styles;       // the pictures of its own hair drawn in the other styles
};

const LookArt& lookArt(Child c);

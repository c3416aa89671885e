#include "engine/render/TextRasteriser.h"

namespace pe {

namespace {
struct Installed {
    std::unique_ptr<TextRasteriser> rasteriser;
    unsigned generation = 0;
};
// Never destroyed: fonts cached at exit may still refer to it.
Installed& installed() {
    static auto& i = *new Installed;
    return i;
}
}  // namespace

TextRasteriser* textRasteriser() { return installed().rasteriser.get(); }

void setTextRasteriser(std::unique_ptr<TextRasteriser> rasteriser) {
    installed().rasteriser = std::move(rasteriser);
    ++installed().generation;
}

unsigned textRasteriserGeneration() { return installed().generation; }

}  // namespace pe

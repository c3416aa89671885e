// Implements TextRasteriser with SDL_ttf: fonts opened from memory, text
// drawn blended (white, wrapped and aligned) and handed over as an
// uncompressed BMP, which keeps the alpha channel and has a size known ahead.
#pragma once

#include <memory>

#include "engine/render/TextRasteriser.h"

namespace pe {

std::unique_ptr<TextRasteriser> makeSdlTextRasteriser();

}  // namespace pe

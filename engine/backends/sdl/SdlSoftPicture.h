// Implements SoftPicture on an SDL surface (RGBA32): SDL_image reads and
// writes the PNGs, SDL_ttf draws the text, SDL_SoftStretchLinear scales.
#pragma once

#include <memory>
#include <string>

#include "engine/render/SoftPicture.h"

namespace pe {

std::unique_ptr<SoftPicture> makeSdlSoftPicture(int width, int height, std::string& error);

}  // namespace pe

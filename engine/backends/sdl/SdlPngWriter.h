// PNG bytes through SDL_image: the PngEncoder of engine/render/Snapshot.h,
// and the same for a surface (the software pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Renderer.h"

struct SDL_Surface;

namespace pe {

bool encodePngWithSdl(const PixelImage& image, std::vector<uint8_t>& png, std::string& error);
bool encodeSurfaceAsPng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& error);

}  // namespace pe

// PNG files through SDL_image: the PngWriter of engine/render/Snapshot.h.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Renderer.h"

namespace pe {

bool writePngWithSdl(const std::filesystem::path& file, const PixelImage& image, std::string& error);

}  // namespace pe

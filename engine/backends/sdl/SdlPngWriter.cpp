#include "engine/backends/sdl/SdlPngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace pe {

bool writePngWithSdl(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
    // SDL reads the pixels in place and writes nothing into them.
    void* pixels = const_cast<uint8_t*>(image.rgba.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32, image.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace pe

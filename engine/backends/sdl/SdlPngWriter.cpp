/*
 * Encodes pixels as PNG into a byte vector. encodePngWithSdl wraps the image in a surface and
 * passes it to encodeSurfaceAsPng, which lets SDL_image write through a custom stream whose
 * callbacks grow the vector.
 */
#include "engine/backends/sdl/SdlPngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace pe {

namespace {

// An SDL stream that writes into a byte vector, so that the file itself is
// written (and every write checked) by the engine's own file writer.
struct Sink {
    std::vector<uint8_t>* bytes;
    // The write position, which may lie before the end after a seek back, or past it.
    size_t at = 0;
};

Sink& sinkOf(SDL_RWops* rw) { return *static_cast<Sink*>(rw->hidden.unknown.data1); }

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sinkOf(rw).bytes->size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink& s = sinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at) : sinkSize(rw);
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s.at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(s.at);
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Sink& s = sinkOf(rw);
    const size_t n = size * count;
    // Grows only when the write passes the end: with 20 bytes held, 4 bytes at position 8
    // overwrite in place, while 4 at position 18 grow the vector to 22.
    if (s.bytes->size() < s.at + n) s.bytes->resize(s.at + n);
    std::memcpy(s.bytes->data() + s.at, data, n);
    s.at += n;
    return count;
}

int sinkClose(SDL_RWops* rw) {
    // Frees just the stream; the sink and its vector belong to the caller.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool encodeSurfaceAsPng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& error) {
    png.clear();
    Sink sink{&png};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The final 1 makes SDL_image close the stream, which frees it through sinkClose. That happens
    // before sink, a local, goes out of scope.
    bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    if (!ok) error = IMG_GetError();
    return ok;
}

bool encodePngWithSdl(const PixelImage& image, std::vector<uint8_t>& png, std::string& error) {
    // SDL reads the pixels in place and writes nothing into them.
    void* pixels = const_cast<uint8_t*>(image.rgba.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32, image.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = encodeSurfaceAsPng(s, png, error);
    // Frees the surface only; the pixels still belong to image.
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace pe

/*
 * Opens prefix plus name through SDL for each request and closes the reader before returning, so
 * no file stays open between calls. A file that cannot be opened gives false or nullopt.
 */
#include "engine/backends/sdl/SdlAssetSource.h"

#include <SDL.h>

namespace pe {

bool SdlAssetSource::existsChecked(const std::string& name) const {
    SDL_RWops* rw = SDL_RWFromFile((prefix_ + name).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::vector<uint8_t>> SdlAssetSource::readChecked(const std::string& name) const {
    SDL_RWops* rw = SDL_RWFromFile((prefix_ + name).c_str(), "rb");
    if (!rw) return std::nullopt;
    size_t size = 0;
    void* data = SDL_LoadFile_RW(rw, &size, 1);  // closes rw
    if (!data) return std::nullopt;
    const auto* begin = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> bytes(begin, begin + size);
    SDL_free(data);
    return bytes;
}

std::optional<std::vector<uint8_t>> SdlAssetSource::readStartChecked(const std::string& name, size_t maxBytes) const {
    SDL_RWops* rw = SDL_RWFromFile((prefix_ + name).c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<uint8_t> bytes(maxBytes);
    size_t got = 0;
    // SDL_RWread may return less than asked, so reading goes on until the buffer is full or a read
    // gives 0.
    while (got < maxBytes) {
        size_t n = SDL_RWread(rw, bytes.data() + got, 1, maxBytes - got);
        if (n == 0) break;
        got += n;
    }
    SDL_RWclose(rw);
    // Cuts the buffer to what was read: a 10-byte file asked for 64 bytes gives 10.
    bytes.resize(got);
    return bytes;
}

}  // namespace pe

// The image-loading path: the size read from a PNG header (what logic runs
// and boxes rely on), then the decode and upload the renderer does the first
// time it draws a texture, from an image file and from encoded bytes (the
// textures embedded in particle files), and the whole-file check of
// --check-assets, which passes only what the renderer then decodes. Damaged
// images are refused with a log line, never a crash.
#include <SDL.h>

#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Ref.h"
#include "engine/core/TextureCache.h"
#include "engine/io/AssetFormats.h"
#include "engine/io/ImageInfo.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace {

// A software renderer over a small surface: no window, no GPU.
pe::SdlRenderer& renderer() {
    static std::unique_ptr<pe::SdlRenderer> r = [] {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (!sdl) fuzz::broken(std::string("no software renderer: ") + SDL_GetError());
        auto out = std::make_unique<pe::SdlRenderer>(
            sdl, std::shared_ptr<void>(target, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); }));
        out->setFrameMapping(64, {1, 1});
        return out;
    }();
    return *r;
}

void draw(pe::Texture* texture) {
    const pe::Vertex quad[4] = {{{0, 0}, {0, 1}, {255, 255, 255, 255}},
                                {{64, 0}, {1, 1}, {255, 255, 255, 255}},
                                {{0, 64}, {0, 0}, {255, 255, 255, 255}},
                                {{64, 64}, {1, 0}, {255, 255, 255, 255}}};
    pe::SdlRenderer& r = renderer();
    r.beginFrame({0, 0, 0, 255});
    r.drawQuad(texture, quad, pe::BlendFunc::ALPHA_PREMULTIPLIED);
    r.flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::span<const uint8_t> bytes(data, size);
    std::optional<pe::Size> fromBytes = pe::readPngSize(bytes);

    static fuzz::MemoryFile file("image");
    const auto& path = file.write(bytes);
    std::optional<pe::Size> fromFile = pe::readPngSize(path);
    if (fromFile != fromBytes) fuzz::broken("the size read from the file differs from the size read from its bytes");

    // As the texture cache does: only a file with a readable header becomes a texture.
    if (fromFile) {
        pe::RefPtr<pe::Texture> t = pe::Texture::createFromFile("fuzz.png", path, *fromFile);
        draw(t.get());
    }
    bool checked = pe::pngProblem(bytes).empty();
    if (checked && !fromBytes) fuzz::broken("a PNG passed the check without a readable header");
    int refusals = 0;
    int sink = pe::addLogSink([&](std::string_view line) { refusals += line.find("could not be decoded") != line.npos; });
    pe::RefPtr<pe::Texture> embedded =
        pe::Texture::createFromEncoded("fuzz-embedded", {data, data + size}, fromBytes.value_or(pe::Size{}));
    draw(embedded.get());
    pe::removeLogSink(sink);
    if (checked && refusals > 0) fuzz::broken("a PNG that passed the asset check did not decode");
    pe::AutoreleasePool::instance().drain();

    // The other whole-file checks read any bytes too.
    (void)pe::wavProblem(bytes);
    (void)pe::mp3Problem(bytes);
    (void)pe::fontProblem(bytes);
    return 0;
}

/*
 * Opens fonts from bytes in memory and turns strings into white BMP pictures. The rasteriser hands
 * out font objects, and a font both measures and renders through one private drawing step, so a
 * measured size matches the picture drawn from the same arguments.
 */
#include "engine/backends/sdl/SdlTextRasteriser.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"

namespace pe {

namespace {

// The static is set once, so a failed start is remembered and later calls return false without
// another try or log line.
bool ttfReady() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log("fonts cannot be drawn: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

int wrappedAlign(TextHAlignment h) {
    switch (h) {
        case TextHAlignment::CENTER: return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::RIGHT: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

std::vector<uint8_t> encodeBmp(SDL_Surface* s) {
    // Four bytes a pixel plus 1024 for the headers: a 100 by 20 surface gets 9024 bytes, cut to
    // the written length at the end.
    std::vector<uint8_t> bytes(static_cast<size_t>(s->w) * s->h * 4 + 1024);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    bool ok = rw && SDL_SaveBMP_RW(s, rw, 0) == 0;
    // The position is the file's length, and must be read before the stream is closed.
    Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw) SDL_RWclose(rw);
    if (!ok || size <= 0) return {};
    bytes.resize(static_cast<size_t>(size));
    return bytes;
}

// Owns the TTF_Font. SDL_ttf reads glyphs on demand from the memory given to openFont, so those
// bytes must outlive this object.
class SdlFont final : public Font {
public:
    explicit SdlFont(TTF_Font* font) : font_(font) {}
    ~SdlFont() override { TTF_CloseFont(font_); }

    int lineHeight() const override { return TTF_FontHeight(font_); }

    std::optional<Size> measure(const std::string& text, float wrapWidth, TextHAlignment align) override {
        SurfacePtr s = draw(text, wrapWidth, align);
        if (!s) return std::nullopt;
        return Size{static_cast<float>(s->w), static_cast<float>(s->h)};
    }

    std::optional<RasterisedText> render(const std::string& text, float wrapWidth, TextHAlignment align) override {
        SurfacePtr s = draw(text, wrapWidth, align);
        if (!s) return std::nullopt;
        return RasterisedText{{static_cast<float>(s->w), static_cast<float>(s->h)}, encodeBmp(s.get())};
    }

private:
    // White text on transparency: colour comes from the vertices.
    SurfacePtr draw(const std::string& text, float wrapWidth, TextHAlignment align) {
        // The font keeps its alignment between calls, so it is set before each drawing.
        TTF_SetFontWrappedAlign(font_, wrappedAlign(align));
        // Fractions are cut (120.7 wraps at 120); with 0 SDL_ttf breaks lines only at newlines.
        Uint32 wrap = wrapWidth > 0 ? static_cast<Uint32>(wrapWidth) : 0;
        return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap),
                          SDL_FreeSurface);
    }

    TTF_Font* font_;
};

class SdlTextRasteriser final : public TextRasteriser {
public:
    // SDL_ttf stays open for the process: fonts cached elsewhere may outlive this object.
    std::unique_ptr<Font> openFont(std::span<const uint8_t> bytes, int pixelSize, std::string& error) override {
        error.clear();
        if (!ttfReady()) return nullptr;  // said once, by ttfReady
        // The font closes the RWops; the bytes stay with the caller.
        TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
        if (!font) {
            error = TTF_GetError();
            return nullptr;
        }
        return std::make_unique<SdlFont>(font);
    }
};

}  // namespace

std::unique_ptr<TextRasteriser> makeSdlTextRasteriser() { return std::make_unique<SdlTextRasteriser>(); }

}  // namespace pe

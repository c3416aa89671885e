/*
 * Paints rectangles, scaled pictures and text into one in-memory surface, then encodes that
 * surface as a PNG. The factory creates the surface before the object, so the drawing methods use
 * it without a null check. Text is drawn with an index from openFont: it is rendered to a
 * temporary surface, cut to the area and blended over what is already there.
 */
#include "engine/backends/sdl/SdlSoftPicture.h"

#include "engine/backends/sdl/SdlPngWriter.h"
#include "engine/io/FileWrite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace pe {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Takes ownership of `s` and frees it even when the conversion fails; the result is null then, and
// for a null `s`.
SurfacePtr rgba(SDL_Surface* s) {
    if (!s) return {nullptr, SDL_FreeSurface};
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return {converted, SDL_FreeSurface};
}

SDL_Rect rectOf(SoftPicture::Area a) { return {a.x, a.y, a.w, a.h}; }
SDL_Color colourOf(Color4B c) { return {c.r, c.g, c.b, c.a}; }

class SdlSoftPicture final : public SoftPicture {
public:
    explicit SdlSoftPicture(SurfacePtr surface) : surface_(std::move(surface)) {
        IMG_Init(IMG_INIT_PNG);
        ttf_ = TTF_Init() == 0;  // counted: paired with TTF_Quit in the destructor
    }
    ~SdlSoftPicture() override {
        // Fonts must close while SDL_ttf is still initialised, so this comes before TTF_Quit.
        for (TTF_Font* f : fonts_) TTF_CloseFont(f);
        if (ttf_) TTF_Quit();
    }

    void fill(Area area, Color4B c) override {
        SDL_Rect r = rectOf(area);
        // Overwrites the pixels, alpha included, rather than blending: a colour with alpha 0
        // leaves the area transparent.
        SDL_FillRect(surface_.get(), &r, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
    }

    bool drawImageFile(const std::filesystem::path& png, Area area) override {
        SurfacePtr picture = rgba(IMG_Load(png.string().c_str()));
        if (!picture) return false;
        SDL_Rect frame = rectOf(area);
        // The stretch needs both surfaces in the same format, hence rgba() above. The whole
        // picture fills the area, so differing proportions distort it.
        SDL_SoftStretchLinear(picture.get(), nullptr, surface_.get(), &frame);
        return true;
    }

    int openFont(const std::filesystem::path& file, int pixelSize) override {
        TTF_Font* font = ttf_ ? TTF_OpenFont(file.string().c_str(), pixelSize) : nullptr;
        if (!font) return -1;
        fonts_.push_back(font);
        // Fonts are only appended, so an index stays valid for the object's life; fontAt turns -1
        // into null, and drawing with it does nothing.
        return static_cast<int>(fonts_.size()) - 1;
    }

    void drawLine(int font, const std::string& text, Area area, Color4B ink) override {
        TTF_Font* f = fontAt(font);
        if (!f || text.empty()) return;
        SurfacePtr line{TTF_RenderUTF8_Blended(f, text.c_str(), colourOf(ink)), SDL_FreeSurface};
        if (!line) return;
        SDL_Rect src{0, 0, std::min(line->w, area.w), std::min(line->h, area.h)};
        // Centred both ways: an 80x20 line in a 100x30 area at (10, 10) lands at (20, 15). A 140
        // wide line keeps its left 100 pixels.
        SDL_Rect dst{area.x + (area.w - src.w) / 2, area.y + (area.h - src.h) / 2, src.w, src.h};
        blit(line.get(), src, dst);
    }

    void drawWrapped(int font, const std::string& text, Area area, Color4B ink) override {
        TTF_Font* f = fontAt(font);
        if (!f || text.empty()) return;
        SurfacePtr block{TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colourOf(ink), static_cast<Uint32>(area.w)),
                         SDL_FreeSurface};
        if (!block) return;
        SDL_Rect src{0, 0, std::min(block->w, area.w), std::min(block->h, area.h)};
        // Centred vertically only; a block taller than the area starts at its top and loses the
        // last lines.
        SDL_Rect dst{area.x, area.y + (area.h - src.h) / 2, src.w, src.h};
        blit(block.get(), src, dst);
    }

    bool savePng(const std::filesystem::path& file, std::string& error) override {
        std::vector<uint8_t> png;
        // A failed encoding stops here, before replaceFile is called.
        return encodeSurfaceAsPng(surface_.get(), png, error) && replaceFile(file, png, error);
    }

private:
    TTF_Font* fontAt(int i) const { return i >= 0 && i < static_cast<int>(fonts_.size()) ? fonts_[i] : nullptr; }

    void blit(SDL_Surface* s, SDL_Rect src, SDL_Rect dst) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, &src, surface_.get(), &dst);
    }

    SurfacePtr surface_;
    bool ttf_ = false;
    std::vector<TTF_Font*> fonts_;
};

}  // namespace

std::unique_ptr<SoftPicture> makeSdlSoftPicture(int width, int height, std::string& error) {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlSoftPicture>(std::move(surface));
}

}  // namespace pe

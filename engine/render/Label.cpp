#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/TextureCache.h"
#include "engine/host/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Renderer.h"

namespace pe {

namespace {

bool ttfReady() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log("fonts cannot be drawn: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// Open fonts by asset name and pixel size, with the bytes they were opened
// from: SDL_ttf reads glyphs from those bytes as long as a font is open. A
// change of asset source closes them all, since a name may now mean another
// font. The cache is never destroyed: torn down at exit it would leave the
// open fonts unreachable, a leak to the leak checker.
struct FontCache {
    unsigned generation = 0;
    std::map<std::string, std::optional<std::vector<uint8_t>>, std::less<>> bytes;  // nullopt: unreadable
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;

    void closeAllIfSourceChanged() {
        if (generation == assetSourceGeneration()) return;
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        fonts.clear();
        bytes.clear();
        generation = assetSourceGeneration();
    }

    const std::optional<std::vector<uint8_t>>& bytesOf(const std::string& name) {
        auto it = bytes.find(name);
        if (it == bytes.end()) it = bytes.emplace(name, readAsset(name)).first;
        return it->second;
    }
};

TTF_Font* openFont(const std::string& name, int pixelSize) {
    static auto& cache = *new FontCache;
    cache.closeAllIfSourceChanged();
    auto key = std::make_pair(name, pixelSize);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ttfReady()) {
        const std::optional<std::vector<uint8_t>>& bytes = cache.bytesOf(name);
        // The font closes the RWops; the bytes stay in the cache.
        if (bytes) font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize);
        if (!font) log("font %s could not be read: %s", name.c_str(), bytes ? TTF_GetError() : "no such asset");
    }
    cache.fonts[key] = font;  // a font that failed is not tried again
    return font;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

int wrappedAlign(TextHAlignment h) {
    switch (h) {
        case TextHAlignment::CENTER: return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::RIGHT: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// White text on transparency: colour comes from the vertices.
SurfacePtr renderText(TTF_Font* font, const std::string& text, float wrapWidth, TextHAlignment h) {
    TTF_SetFontWrappedAlign(font, wrappedAlign(h));
    Uint32 wrap = wrapWidth > 0 ? static_cast<Uint32>(wrapWidth) : 0;
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap),
                      SDL_FreeSurface);
}

// An uncompressed BMP keeps the alpha channel and has a size known ahead.
std::vector<uint8_t> encodeBmp(SDL_Surface* s) {
    std::vector<uint8_t> bytes(static_cast<size_t>(s->w) * s->h * 4 + 1024);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    bool ok = rw && SDL_SaveBMP_RW(s, rw, 0) == 0;
    Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw) SDL_RWclose(rw);
    if (!ok || size <= 0) return {};
    bytes.resize(static_cast<size_t>(size));
    return bytes;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    return autoreleased(new Label(text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label::Label(std::string text, std::string fontFile, float fontSize, Size dimensions, TextHAlignment h,
             TextVAlignment v)
    : text_(std::move(text)), fontFile_(std::move(fontFile)), fontSize_(fontSize), dimensions_(dimensions),
      hAlign_(h), vAlign_(v) {
    setAnchorPoint({0.5f, 0.5f});
    fontFound_ = assetExists(fontFile_);
    if (!fontFound_) reportMissingAsset("font", fontFile_);
    measure();
}

Label::~Label() {
    if (texture_) texture_->release();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    measure();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    measure();
}

void Label::measure() {
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    textSize_ = {};
    TTF_Font* font = !fontFound_ ? nullptr : openFont(fontFile_, std::max(1, static_cast<int>(std::lround(fontSize_))));
    if (!font) {
        setContentSize({});
        return;
    }
    if (text_.empty()) {
        textSize_ = {0, static_cast<float>(TTF_FontHeight(font))};
    } else if (SurfacePtr s = renderText(font, text_, dimensions_.width, hAlign_)) {
        textSize_ = {static_cast<float>(s->w), static_cast<float>(s->h)};
    }
    setContentSize({dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                    dimensions_.height > 0 ? dimensions_.height : textSize_.height});
}

bool Label::makeTexture(float scale) {
    if (texture_ && textureScale_ == scale) return true;
    if (texture_) texture_->release();
    texture_ = nullptr;
    textureScale_ = scale;
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    TTF_Font* font = !fontFound_ || text_.empty() ? nullptr : openFont(fontFile_, pixelSize);
    if (!font) return false;
    SurfacePtr s = renderText(font, text_, dimensions_.width * scale, hAlign_);
    if (!s) return false;
    std::vector<uint8_t> bytes = encodeBmp(s.get());
    if (bytes.empty()) return false;
    texture_ = Texture::createFromEncoded("label: " + text_, std::move(bytes),
                                          {static_cast<float>(s->w), static_cast<float>(s->h)});
    texture_->retain();
    return true;
}

Vec2 Label::textOrigin() const {
    Size box = contentSize_;
    Size t = texture_ ? texture_->getPixelSize() * (1 / textureScale_) : textSize_;
    float x = hAlign_ == TextHAlignment::LEFT ? 0 : hAlign_ == TextHAlignment::CENTER ? (box.width - t.width) / 2 : box.width - t.width;
    float y = vAlign_ == TextVAlignment::TOP ? box.height - t.height
              : vAlign_ == TextVAlignment::CENTER ? (box.height - t.height) / 2 : 0;
    return {x, y};
}

void Label::draw(Renderer& r, const Affine& world, float opacity) {
    if (!r.drawsPixels() || opacity <= 0 || text_.empty()) return;
    Vec2 ppp = r.pixelsPerPoint();
    if (!makeTexture(std::max(ppp.x, ppp.y))) return;
    Size t = texture_->getPixelSize() * (1 / textureScale_);
    Vec2 o = textOrigin();
    auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    Color4B c{mix(textColor_.r, color_.r), mix(textColor_.g, color_.g), mix(textColor_.b, color_.b),
              static_cast<uint8_t>(std::lround(textColor_.a * opacity))};
    Vertex v[4] = {{world.apply({o.x, o.y}), {0, 1}, c},
                   {world.apply({o.x + t.width, o.y}), {1, 1}, c},
                   {world.apply({o.x, o.y + t.height}), {0, 0}, c},
                   {world.apply({o.x + t.width, o.y + t.height}), {1, 0}, c}};
    r.drawQuad(texture_, v, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

NodeDescription Label::describe() const {
    NodeDescription d;
    d.kind = "label";
    d.hasText = true;
    d.text = text_;
    return d;
}

}  // namespace pe

/*
 * Lays out and draws a string as one textured quad. Layout and picture are separate: measure()
 * sizes the node from a font opened at the point size, while draw() has makeTexture() render the
 * text again at the renderer's pixel scale and keeps that texture until the text, the alignment or
 * the scale changes. Both take their fonts from a cache shared by the labels, which owns them and
 * may close them on a later openFont call, so a Font pointer is used at once and never stored.
 */
#include "engine/render/Label.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/core/Renderer.h"
#include "engine/render/TextRasteriser.h"

namespace pe {

namespace {

// Open fonts by asset name and pixel size, with the bytes they were opened
// from: a font reads its glyphs from those bytes as long as it is open. A
// change of asset source or of rasteriser closes them all, since a name may
// now mean another font. The cache is never destroyed: torn down at exit it
// would leave the open fonts unreachable, a leak to the leak checker.
struct FontCache {
    unsigned sourceGeneration = 0;
    unsigned rasteriserGeneration = 0;
    std::map<std::string, std::optional<std::vector<uint8_t>>, std::less<>> bytes;  // nullopt: unreadable
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;

    void closeAllIfChanged() {
        // Both generations must match; otherwise an old font or old bytes could answer for a name
        // that now means something else.
        if (sourceGeneration == assetSourceGeneration() && rasteriserGeneration == textRasteriserGeneration()) return;
        // The fonts go before the bytes they read from.
        fonts.clear();
        bytes.clear();
        sourceGeneration = assetSourceGeneration();
        rasteriserGeneration = textRasteriserGeneration();
    }

    const std::optional<std::vector<uint8_t>>& bytesOf(const std::string& name) {
        auto it = bytes.find(name);
        // A failed read is stored as nullopt too, so the asset is not read again for another size.
        if (it == bytes.end()) it = bytes.emplace(name, readAsset(name)).first;
        return it->second;
    }
};

// Returns a font owned by the cache, or null. The pointer holds until a later call finds that the
// asset source or the rasteriser has changed.
Font* openFont(const std::string& name, int pixelSize) {
    static auto& cache = *new FontCache;
    // Has to run before the lookup, or a stale font could be returned.
    cache.closeAllIfChanged();
    auto key = std::make_pair(name, pixelSize);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second.get();
    std::unique_ptr<Font> font;
    if (TextRasteriser* rasteriser = textRasteriser()) {
        const std::optional<std::vector<uint8_t>>& bytes = cache.bytesOf(name);
        std::string error = "no such asset";
        if (bytes) font = rasteriser->openFont(*bytes, pixelSize, error);
        // A rasteriser that clears `error` fails without a log line.
        if (!font && !error.empty()) log("font %s could not be read: %s", name.c_str(), error.c_str());
    }
    Font* opened = font.get();
    cache.fonts[key] = std::move(font);  // a font that failed is not tried again
    return opened;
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

// Drops the picture as well as measuring, since what it shows depends on the text and alignment
// that just changed. draw() makes a new one.
void Label::measure() {
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    textSize_ = {};
    // Rounded to whole pixels and at least 1, so a size of 0.3 still asks for a valid font.
    Font* font = !fontFound_ ? nullptr : openFont(fontFile_, std::max(1, static_cast<int>(std::lround(fontSize_))));
    if (!font) {
        setContentSize({});
        return;
    }
    if (text_.empty()) {
        // Empty text keeps the height of one line, with no width.
        textSize_ = {0, static_cast<float>(font->lineHeight())};
    } else if (std::optional<Size> size = font->measure(text_, dimensions_.width, hAlign_)) {
        textSize_ = *size;
    }
    // Each side is chosen by itself: a box of 200 by 0 around text of 80 by 24 gives 200 by 24.
    setContentSize({dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                    dimensions_.height > 0 ? dimensions_.height : textSize_.height});
}

bool Label::makeTexture(float scale) {
    if (texture_ && textureScale_ == scale) return true;
    if (texture_) texture_->release();
    texture_ = nullptr;
    textureScale_ = scale;
    // A 12-point font at scale 2.5 is opened at 30 pixels, so the glyphs are drawn at screen size
    // instead of being stretched.
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    Font* font = !fontFound_ || text_.empty() ? nullptr : openFont(fontFile_, pixelSize);
    if (!font) return false;
    std::optional<RasterisedText> picture = font->render(text_, dimensions_.width * scale, hAlign_);
    if (!picture || picture->encoded.empty()) return false;
    texture_ = Texture::createFromEncoded("label: " + text_, std::move(picture->encoded), picture->pixels);
    // This reference is given back in measure(), in the destructor, or above when the scale
    // changes.
    texture_->retain();
    return true;
}

Vec2 Label::textOrigin() const {
    Size box = contentSize_;
    // Once a picture exists its own size is used, turned back into points: 150 pixels at scale 2
    // are 75 points. It may differ slightly from the measured size.
    Size t = texture_ ? texture_->getPixelSize() * (1 / textureScale_) : textSize_;
    float x = hAlign_ == TextHAlignment::LEFT ? 0 : hAlign_ == TextHAlignment::CENTER ? (box.width - t.width) / 2 : box.width - t.width;
    // y points up, so TOP has the largest offset: in a box 100 high, text 24 high starts at 76 for
    // TOP, 38 for CENTER and 0 for BOTTOM.
    float y = vAlign_ == TextVAlignment::TOP ? box.height - t.height
              : vAlign_ == TextVAlignment::CENTER ? (box.height - t.height) / 2 : 0;
    return {x, y};
}

void Label::draw(Renderer& r, const Affine& world, float opacity) {
    if (!r.drawsPixels() || opacity <= 0 || text_.empty()) return;
    Vec2 ppp = r.pixelsPerPoint();
    // One scale serves both axes; the larger keeps the text sharp on the denser one.
    if (!makeTexture(std::max(ppp.x, ppp.y))) return;
    Size t = texture_->getPixelSize() * (1 / textureScale_);
    Vec2 o = textOrigin();
    // Multiplies two channels as fractions of 255: 255 leaves the other unchanged, and 128 with
    // 128 gives 64.
    auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); };
    Color4B c{mix(textColor_.r, color_.r), mix(textColor_.g, color_.g), mix(textColor_.b, color_.b),
              static_cast<uint8_t>(std::lround(textColor_.a * opacity))};
    Vertex v[4] = {{world.apply({o.x, o.y}), {0, 1}, c},
                   {world.apply({o.x + t.width, o.y}), {1, 1}, c},
                   {world.apply({o.x, o.y + t.height}), {0, 0}, c},
                   {world.apply({o.x + t.width, o.y + t.height}), {1, 0}, c}};
    r.drawQuad(texture_, v, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

bool Label::addDrawState(DrawState& s) const {
    if (!Node::addDrawState(s)) return false;
    s.add(std::hash<std::string>{}(text_));
    s.add(std::hash<std::string>{}(fontFile_));
    s.add(fontSize_);
    // Packed into separate bit ranges, colour in the low 32 bits and the alignments from bits 32
    // and 40, so that one value cannot pass for another.
    s.add(uint64_t{textColor_.r} | uint64_t{textColor_.g} << 8 | uint64_t{textColor_.b} << 16 |
          uint64_t{textColor_.a} << 24 | uint64_t(hAlign_) << 32 | uint64_t(vAlign_) << 40);
    return true;
}

NodeDescription Label::describe() const {
    NodeDescription d;
    d.kind = "label";
    d.hasText = true;
    d.text = text_;
    return d;
}

}  // namespace pe

// What labels need of a font library: TrueType fonts opened from bytes and
// text drawn into pictures. A backend implements it (SdlTextRasteriser.h)
// and installs it; without one no text has a size and none is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace pe {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Text drawn white on transparency (colour comes from the vertices), as an
// encoded image that a texture decodes (Texture::createFromEncoded).
struct RasterisedText {
    Size pixels;
    std::vector<uint8_t> encoded;
};

class Font {
public:
    virtual ~Font() = default;
    // The height of a line, in pixels.
    virtual int lineHeight() const = 0;
    // The size of `text` drawn with lines wrapped at `wrapWidth` pixels (0:
    // no wrapping); nullopt when it cannot be drawn.
    virtual std::optional<Size> measure(const std::string& text, float wrapWidth, TextHAlignment align) = 0;
    // The same text drawn; nullopt when it cannot be drawn.
    virtual std::optional<RasterisedText> render(const std::string& text, float wrapWidth, TextHAlignment align) = 0;
};

class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // A font at `pixelSize` read from `bytes`, which the caller keeps alive
    // as long as the font; null with `error` set when it cannot be read.
    virtual std::unique_ptr<Font> openFont(std::span<const uint8_t> bytes, int pixelSize, std::string& error) = 0;
};

// The installed rasteriser (null when none); installing another closes the
// fonts opened so far.
TextRasteriser* textRasteriser();
void setTextRasteriser(std::unique_ptr<TextRasteriser> rasteriser);
// Counts installations, so that a cache of fonts knows when to let them go.
unsigned textRasteriserGeneration();

}  // namespace pe

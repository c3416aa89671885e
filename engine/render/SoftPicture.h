// A picture drawn in software, for tools that lay finished screenshots out
// (the autoplay's contact sheet): filled rectangles, PNG files stretched
// into rectangles, text in a TrueType font file, saved as a PNG. A backend
// makes them (installSdlPlatform installs its maker). Pixels: origin top left.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"

namespace pe {

class SoftPicture {
public:
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    virtual ~SoftPicture() = default;

    virtual void fill(Area area, Color4B colour) = 0;
    // The PNG file stretched into `area`; false (nothing drawn) when it cannot be read.
    virtual bool drawImageFile(const std::filesystem::path& png, Area area) = 0;
    // A font file at a pixel size for the text calls; -1 when it cannot be opened.
    virtual int openFont(const std::filesystem::path& file, int pixelSize) = 0;
    // One line centred in `area` and cut to it; nothing for font -1 or no text.
    virtual void drawLine(int font, const std::string& text, Area area, Color4B ink) = 0;
    // Lines wrapped at the area's width, at its left, centred in its height, cut to it.
    virtual void drawWrapped(int font, const std::string& text, Area area, Color4B ink) = 0;
    virtual bool savePng(const std::filesystem::path& file, std::string& error) = 0;
};

using SoftPictureMaker = std::function<std::unique_ptr<SoftPicture>(int width, int height, std::string& error)>;
void setSoftPictureMaker(SoftPictureMaker maker);
// A transparent picture of `width` x `height` pixels; null with `error` when
// none can be made (no maker installed, no memory).
std::unique_ptr<SoftPicture> makeSoftPicture(int width, int height, std::string& error);

}  // namespace pe

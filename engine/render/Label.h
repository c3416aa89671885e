// A text label in a TrueType font (through the installed TextRasteriser), optionally in a box with
// horizontal and vertical alignment; lines wrap at the box's width.
//
// The content size comes from the font's metrics at creation and on every
// setString, without a GPU (the box, when given, is the content size). The
// picture of the text is made when a renderer first draws it, at the
// renderer's pixel scale. A missing font: one log line and a zero size.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/TextRasteriser.h"

namespace pe {

class Texture;


class Label : public Node {
public:
    // `fontFile` is an asset name ("fonts/Marker Felt.ttf"), `fontSize` in
    // points; `dimensions` zero: the box fits the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Multiplied with the node's colour and opacity.
    void setTextColor(Color4B c) { textColor_ = c; }
    Color4B getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    // The size of the text itself (points), inside the box.
    Size getTextSize() const { return textSize_; }

    void draw(Renderer& r, const Affine& world, float opacity) override;
    bool addDrawState(DrawState& state) const override;
    NodeDescription describe() const override;

protected:
    Label(std::string text, std::string fontFile, float fontSize, Size dimensions, TextHAlignment h,
          TextVAlignment v);

private:
    void measure();
    bool makeTexture(float pixelsPerPoint);
    Vec2 textOrigin() const;

    std::string text_;
    std::string fontFile_;
    bool fontFound_ = false;  // the font asset exists
    float fontSize_;
    Size dimensions_;
    TextHAlignment hAlign_;
    TextVAlignment vAlign_;
    Color4B textColor_{255, 255, 255, 255};
    Size textSize_;
    Texture* texture_ = nullptr;
    float textureScale_ = 0;
};

}  // namespace pe

/*
 * Draws one frame of a texture as a quad and answers whether that quad hides what lies under it or
 * looks as it did before. The ways of choosing a picture all end in setSpriteFrame(SpriteFrame*),
 * which keeps the reference, the name and the content size in step. draw() and seeThrough() both
 * place the picture with frameInBox(), in the node's points with y upwards, so a change to that
 * placement reaches both. Whatever alters the quad must also go into addDrawState(), or a kept
 * picture would go on showing the old look.
 */
#include "engine/core/Sprite.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/Renderer.h"

namespace pe {

namespace {

// Whether a fully transparent pixel leaves what lies under it as it was:
// the source weighted by its alpha (or not at all), the destination kept.
bool hidesTransparentPixels(BlendFunc b) {
    // At alpha 0 the source adds nothing and ONE_MINUS_SRC_ALPHA gives the destination a factor of
    // 1. A source factor of ONE does not qualify: colour stored in a transparent pixel would still
    // be added.
    return (b.src == blend::SRC_ALPHA || b.src == blend::ZERO) &&
           (b.dst == blend::ONE_MINUS_SRC_ALPHA || b.dst == blend::ONE);
}

// Whether a draw at this alpha changes no channel by more than one: the
// source weighted by an alpha of at most 1 in 255 over what lies under it.
bool changesAtMostOne(BlendFunc b, uint8_t alpha) {
    return alpha <= 1 && b.src == blend::SRC_ALPHA && (b.dst == blend::ONE_MINUS_SRC_ALPHA || b.dst == blend::ONE);
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and from about 0.998 up the result is
// 255. The opacity must not exceed 1, as the byte has no room for more.
uint8_t alphaOf(float opacity) { return static_cast<uint8_t>(opacity * 255 + 0.5f); }

bool contains(const Rect& outer, const Rect& inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}

}  // namespace

Sprite* Sprite::create() { return autoreleased(new Sprite()); }

Sprite* Sprite::create(std::string_view imageFile) {
    Sprite* s = create();
    s->setTexture(imageFile);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view frameName) {
    Sprite* s = create();
    s->setSpriteFrame(frameName);
    return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

void Sprite::setTexture(std::string_view imageFile) {
    SpriteFrame* f = SpriteFrame::createFromImageFile(imageFile);
    setSpriteFrame(f);
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Retained before the old frame is released, so that setting the frame already shown cannot
    // destroy it in between.
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    // A frame whose texture is missing is still held but counts as no image: empty name, zero
    // size. The drawing code therefore tests both the frame and its texture.
    imageName_ = frame && frame->getTexture() ? frame->getName() : std::string();
    setContentSize(frame && frame->getTexture() ? frame->getOriginalSize() : Size{});
}

void Sprite::setSpriteFrame(std::string_view frameName) {
    SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!f) log("missing sprite frame: %.*s", static_cast<int>(frameName.size()), frameName.data());
    // Null is passed on as well, so an unknown name empties the sprite instead of leaving the
    // former picture up.
    setSpriteFrame(f);
}

void Sprite::draw(Renderer& r, const Affine& world, float opacity) {
    if (!r.drawsPixels() || !frame_ || !frame_->getTexture() || opacity <= 0) return;
    if (fillSavings().faintPicturesDropped && changesAtMostOne(blend_, alphaOf(opacity))) return;
    // Comes before the trimming below, which shortens the rectangle: the continuation starts from
    // the bottom row of the whole frame.
    if (carriesOnDown_) drawCarriedOn(r, world, {color_.r, color_.g, color_.b, alphaOf(opacity)});
    const Texture* tex = frame_->getTexture();
    Size texSize = tex->getContentSize();
    Rect rect = frame_->getRect();
    const Vec2 inBox = frameInBox().origin;
    float x0 = inBox.x, y0 = inBox.y;
    if (!frame_->isRotated() && fillSavings().trimmedPictures && tex->alpha.known && hidesTransparentPixels(blend_)) {
        // Only the part of the picture that is not transparent, and one
        // pixel more all round for the filtering at its edge (the facts are
        // pixels, the frame points).
        const AlphaFacts& a = tex->alpha;
        if (a.allTransparent()) return;
        const float k = 1 / tex->getPixelsPerPoint();
        // With 2 pixels per point and a.x0 = 10, the left edge is (10 - 1) * 0.5 = 4.5 points. The
        // facts cover the whole texture, so the result is clamped to the frame's rectangle to keep
        // a sheet's neighbours out; when nothing is left, the frame has no visible pixel.
        float left = std::max(rect.origin.x, float(a.x0 - 1) * k), right = std::min(rect.getMaxX(), float(a.x1 + 1) * k);
        float top = std::max(rect.origin.y, float(a.y0 - 1) * k), bottom = std::min(rect.getMaxY(), float(a.y1 + 1) * k);
        if (right <= left || bottom <= top) return;
        // A flipped picture shows its right (bottom) edge at the left (bottom) of the quad.
        x0 += flippedX_ ? rect.getMaxX() - right : left - rect.origin.x;
        // The picture's y runs down and the quad's runs up, so cutting 10 points off the bottom
        // lifts the quad by 10. Flipped vertically, the top margin is the one that lies there.
        y0 += flippedY_ ? top - rect.origin.y : rect.getMaxY() - bottom;
        rect = {left, top, right - left, bottom - top};
    }
    float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;

    // Texture coordinates of the rectangle's corners (v grows downwards).
    float w = frame_->isRotated() ? rect.size.height : rect.size.width;
    // The frame's size is the upright one: a rotated frame of 30 by 50 takes up 50 by 30 in the
    // sheet, while the quad stays 30 by 50.
    float h = frame_->isRotated() ? rect.size.width : rect.size.height;
    float u0 = rect.origin.x / texSize.width, u1 = (rect.origin.x + w) / texSize.width;
    float v0 = rect.origin.y / texSize.height, v1 = (rect.origin.y + h) / texSize.height;
    Vec2 uvBL{u0, v1}, uvBR{u1, v1}, uvTL{u0, v0}, uvTR{u1, v0};
    if (frame_->isRotated()) {
        // Stored turned a quarter clockwise in the sheet.
        uvBL = {u0, v0};
        uvBR = {u0, v1};
        uvTL = {u1, v0};
        uvTR = {u1, v1};
    }
    // Flips exchange texture corners after the rotation is undone, so they follow the axes of the
    // picture as shown, and the quad itself does not move.
    if (flippedX_) {
        std::swap(uvBL, uvBR);
        std::swap(uvTL, uvTR);
    }
    if (flippedY_) {
        std::swap(uvBL, uvTL);
        std::swap(uvBR, uvTR);
    }
    Color4B c{color_.r, color_.g, color_.b, alphaOf(opacity)};
    Vertex v[4] = {{world.apply({x0, y0}), uvBL, c},
                   {world.apply({x1, y0}), uvBR, c},
                   {world.apply({x0, y1}), uvTL, c},
                   {world.apply({x1, y1}), uvTR, c}};
    if (!tex->getAssetName().empty()) r.notePictureDrawn(*tex, v);
    r.drawQuad(tex, v, blend_);
}

std::optional<Rect> Sprite::seeThrough(Renderer& r, const Affine& parentToWorld, float parentOpacity) const {
    if (!fillSavings().hiddenUnderOpaquePicture || !frame_ || !frame_->getTexture() || frame_->isRotated())
        return std::nullopt;
    const Texture* tex = frame_->getTexture();
    // With these modes a source alpha of 255 leaves nothing of the destination, so the pixels
    // below do not matter.
    bool replaces = blend_ == BlendFunc::DISABLE || blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED ||
                    blend_ == BlendFunc::ALPHA_PREMULTIPLIED;
    // The opaque fact is about the whole texture: one translucent pixel anywhere in a sheet rules
    // out each of its frames.
    if (!replaces || !tex->alpha.known || !tex->alpha.opaque || alphaOf(parentOpacity * (opacity_ / 255.0f)) != 255)
        return std::nullopt;
    Affine world = parentToWorld * drawTransform_ * nodeToParentTransform();
    // A turned or skewed picture leaves corners of its bounding rectangle uncovered, and the test
    // below looks at that rectangle.
    if (world.b != 0 || world.c != 0) return std::nullopt;
    // The picture's rectangle within its box, as draw() places it.
    Rect shown = frameInBox();
    Rect scene{{0, 0}, Director::getInstance()->getShownSize()};
    if (!contains(world.applyToRect(shown), scene)) return std::nullopt;
    // An empty rectangle means nothing shows through; the nullopt returns above promise nothing
    // about what lies below.
    return Rect{};
}

bool Sprite::addDrawState(DrawState& s) const {
    if (!Node::addDrawState(s)) return false;
    s.add(frame_);
    s.add(getTexture());
    // A picture decoded in other colours draws otherwise.
    if (const Texture* t = getTexture(); t && t->pixelsVersion()) s.add(uint64_t{t->pixelsVersion()});
    // One word holds it all: the flips in bits 0 and 1, the source factor in bits 2 to 33, the
    // destination factor from bit 34 on.
    s.add(uint64_t{flippedX_} | uint64_t{flippedY_} << 1 | uint64_t(uint32_t(blend_.src)) << 2 |
          uint64_t(uint32_t(blend_.dst)) << 34);
    s.add(uint64_t{carriesOnDown_});
    return true;
}

Rect Sprite::frameInBox() const {
    Rect rect = frame_->getRect();
    Size orig = frame_->getOriginalSize();
    // The offset is measured from the middle of the box. A 60 by 40 picture in a 100 by 80 box
    // with offset (5, -10) starts at (20 + 5, 20 - 10) = (25, 10). The frame must not be null.
    return {(orig.width - rect.size.width) / 2 + frame_->getOffset().x,
            (orig.height - rect.size.height) / 2 + frame_->getOffset().y, rect.size.width, rect.size.height};
}

// Farther than any screen reaches below a picture.
constexpr float kCarriedOnPoints = 4096;

void Sprite::drawCarriedOn(Renderer& r, const Affine& world, Color4B c) const {
    // In both cases the last row of the rectangle in the sheet is not the row shown at the bottom.
    if (frame_->isRotated() || flippedY_) return;
    const Texture* tex = frame_->getTexture();
    Size texSize = tex->getContentSize();
    Rect rect = frame_->getRect();
    Rect inBox = frameInBox();
    float x0 = inBox.origin.x, y0 = inBox.origin.y, x1 = inBox.getMaxX();
    float u0 = rect.origin.x / texSize.width, u1 = rect.getMaxX() / texSize.width;
    if (flippedX_) std::swap(u0, u1);
    // The middle of the bottom row of pixels.
    float v = (rect.getMaxY() - 0.5f / tex->getPixelsPerPoint()) / texSize.height;
    // All four corners share one v, which repeats that single row down the whole quad. Its top
    // edge meets the picture's bottom edge at y0 without overlapping, so translucent pixels are
    // not blended twice.
    Vertex q[4] = {{world.apply({x0, y0 - kCarriedOnPoints}), {u0, v}, c},
                   {world.apply({x1, y0 - kCarriedOnPoints}), {u1, v}, c},
                   {world.apply({x0, y0}), {u0, v}, c},
                   {world.apply({x1, y0}), {u1, v}, c}};
    r.drawQuad(tex, q, blend_);
}

bool Sprite::addFrameState(DrawState& s) const {
    if (!addDrawState(s)) return false;
    const Texture* t = getTexture();
    s.add(uint64_t{t && t->alpha.known});
    return true;
}

void Sprite::drawEdgeStretched(Renderer& r, bool rightEdge, Rect target, Color4B inner, Color4B outer) const {
    if (!r.drawsPixels() || !frame_ || !frame_->getTexture() || frame_->isRotated()) return;
    constexpr float kEdgePixels = 2;  // wide enough for the filtering to stay inside the picture
    const Texture* tex = frame_->getTexture();
    Size texSize = tex->getContentSize();
    Rect rect = frame_->getRect();
    // On a flipped sprite the right side shows the picture's left columns, so the two flags cancel
    // out.
    bool right = rightEdge != flippedX_;
    const float pixel = 1 / tex->getPixelsPerPoint(), edge = kEdgePixels * pixel;
    float from = right ? rect.getMaxX() - edge : rect.origin.x;
    // Samples run between the centres of the two edge columns: for a picture 100 pixels wide at
    // one pixel per point, from 98.5 to 99.5.
    float u0 = (from + 0.5f * pixel) / texSize.width, u1 = (from + edge - 0.5f * pixel) / texSize.width;
    float vTop = rect.origin.y / texSize.height, vBottom = rect.getMaxY() / texSize.height;
    if (flippedY_) std::swap(vTop, vBottom);
    // A band on the right touches the picture with its left side, so the inner tint goes there; on
    // the left it is the other way round. The target is already in world points and takes no
    // transform.
    Color4B left = rightEdge ? inner : outer, rightTint = rightEdge ? outer : inner;
    Vertex v[4] = {{{target.getMinX(), target.getMinY()}, {u0, vBottom}, left},
                   {{target.getMaxX(), target.getMinY()}, {u1, vBottom}, rightTint},
                   {{target.getMinX(), target.getMaxY()}, {u0, vTop}, left},
                   {{target.getMaxX(), target.getMaxY()}, {u1, vTop}, rightTint}};
    r.drawQuad(tex, v, blend_);
}

NodeDescription Sprite::describe() const {
    NodeDescription d;
    d.kind = "sprite";
    d.image = imageName_;
    return d;
}

}  // namespace pe

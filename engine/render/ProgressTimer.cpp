/*
 * Draws a bar by cutting a rectangle out of the quad that a sprite would draw. draw() lets the
 * sprite draw into a capturing renderer, shownFraction() turns percentage, midpoint and rate into
 * a span on each axis, and bilinear() carries that rectangle's corners over to the captured
 * positions and texture coordinates. The setters clamp their input, and the span arithmetic relies
 * on those ranges.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>

#include "engine/core/Sprite.h"
#include "engine/core/Renderer.h"

namespace pe {

namespace {

// Takes the quad a sprite would draw, so that the bar cuts exactly the
// sprite's picture (its frame, trimming, rotation and flips).
class QuadCapture final : public Renderer {
public:
    bool drawsPixels() const override { return true; }
    void drawTriangles(const Texture* t, const Vertex* v, int count, const int*, int, BlendFunc b) override {
        // A draw of other than four vertices is not taken; if no quad comes, captured stays false
        // and the bar draws nothing.
        if (count != 4) return;
        texture = t;
        blend = b;
        std::copy(v, v + 4, corners);
        captured = true;
    }
    // Answers from the real renderer, so outer must be set before the sprite draws into this one.
    Vec2 pixelsPerPoint() const override { return outer->pixelsPerPoint(); }

    const Renderer* outer = nullptr;
    const Texture* texture = nullptr;
    BlendFunc blend;
    Vertex corners[4];  // bottom-left, bottom-right, top-left, top-right
    bool captured = false;
};

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// The point at (u, v) of the unit square spanned by the quad's corners.
Vertex bilinear(const Vertex q[4], float u, float v) {
    // Whatever is not interpolated below, such as the colour, comes from the bottom-left corner.
    Vertex out = q[0];
    out.pos = lerp(lerp(q[0].pos, q[1].pos, u), lerp(q[2].pos, q[3].pos, u), v);
    out.uv = lerp(lerp(q[0].uv, q[1].uv, u), lerp(q[2].uv, q[3].uv, u), v);
    return out;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return autoreleased(new ProgressTimer(sprite)); }

ProgressTimer::ProgressTimer(Sprite* sprite) : sprite_(sprite) {
    setAnchorPoint({0.5f, 0.5f});
    if (sprite_) {
        // The sprite is not a child, so this reference is what the timer holds it by; the
        // destructor gives it back.
        sprite_->retain();
        setContentSize(sprite_->getContentSize());
    }
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)}; }

void ProgressTimer::setBarChangeRate(Vec2 r) { rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)}; }

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::shownFraction() const {
    float alpha = percentage_ / 100;
    // On each axis the shown span is the whole (rate 0) or the percentage
    // (rate 1) around the midpoint, pushed back inside the unit square.
    auto span = [alpha](float mid, float rate) {
        // Midpoint 0 with rate 1 at 30 percent: half is 0.15, the span -0.15..0.15 is pushed to
        // 0..0.3, and the bar fills from the left. With rate 0 half is 0.5, and any midpoint ends
        // up as 0..1.
        float half = ((1 - rate) + alpha * rate) / 2;
        float lo = mid - half, hi = mid + half;
        // The far end moves by the overshoot before the near end is reset; the other order would
        // lose the overshoot and shorten the bar.
        if (lo < 0) hi -= lo, lo = 0;
        if (hi > 1) lo -= hi - 1, hi = 1;
        return std::make_pair(std::max(lo, 0.0f), std::min(hi, 1.0f));
    };
    auto [x0, x1] = span(midpoint_.x, rate_.x);
    auto [y0, y1] = span(midpoint_.y, rate_.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(Renderer& r, const Affine& world, float opacity) {
    // Zero percent must return here: with rate (0, 0) shownFraction() gives the whole sprite at
    // any percentage.
    if (!r.drawsPixels() || !sprite_ || opacity <= 0 || percentage_ <= 0) return;
    QuadCapture capture;
    capture.outer = &r;
    // No visit applies the sprite's own opacity, so it is multiplied in here. The transform is the
    // timer's.
    sprite_->draw(capture, world, opacity * (sprite_->getOpacity() / 255.0f));
    if (!capture.captured) return;
    Rect f = shownFraction();
    // The corners keep the captured order: bottom-left, bottom-right, top-left, top-right.
    Vertex v[4] = {bilinear(capture.corners, f.getMinX(), f.getMinY()),
                   bilinear(capture.corners, f.getMaxX(), f.getMinY()),
                   bilinear(capture.corners, f.getMinX(), f.getMaxY()),
                   bilinear(capture.corners, f.getMaxX(), f.getMaxY())};
    r.drawQuad(capture.texture, v, capture.blend);
}

bool ProgressTimer::addDrawState(DrawState& s) const {
    // The sprite's state is added by hand since it is not a child. Whatever changes the look of
    // draw() has to be added here too.
    if (!Node::addDrawState(s) || (sprite_ && !sprite_->addDrawState(s))) return false;
    s.add(percentage_);
    s.add(midpoint_.x);
    s.add(midpoint_.y);
    s.add(rate_.x);
    s.add(rate_.y);
    s.add(uint64_t(type_));
    return true;
}

NodeDescription ProgressTimer::describe() const {
    NodeDescription d;
    d.kind = "progress";
    if (sprite_) d.image = sprite_->getImageName();
    d.hasPercentage = true;
    d.percentage = percentage_;
    return d;
}

}  // namespace pe

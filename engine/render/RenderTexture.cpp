/*
 * Keeps an offscreen canvas that nodes are drawn into and that is then shown as a textured quad. A
 * drawing opens with beginOn(), which pushes the target, and closes with end(), which pops it from
 * the same renderer; drawLater() queues nodes that are drawn before the canvas is next opened,
 * read or shown. drawNode() also runs each node through a renderer that only records coverage, and
 * draw() and seeThrough() use that record to blend fewer pixels. preserve() keeps a copy of the
 * pixels, from which ensureTarget() can build the target again.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"

namespace pe {

namespace {

// Canvases enter this list in their constructor and leave it in their destructor, so preserveAll()
// meets only living ones.
std::vector<RenderTexture*>& liveCanvases() {
    static std::vector<RenderTexture*> canvases;
    return canvases;
}

// Rounds to the nearest step: 0.5 gives 127.5 and so 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Canvas pixels are premultiplied by alpha.
Color4B premultiplied(float r, float g, float b, float a) { return {channel(r * a), channel(g * a), channel(b * a), channel(a)}; }

bool transparent(Color4B c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

// An empty rectangle still counts with its corner and would stretch the result to it, so callers
// check drawnAny or wornAny first.
Rect unite(Rect a, Rect b) {
    float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}
bool contains(Rect outer, Rect inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}

// A draw onto a pixel at full alpha leaves it there (the GL renderer
// weights a source alpha by one where the colour is weighted by it).
bool keepsFullAlpha(BlendFunc b) {
    // Over a pixel of alpha 1, a source alpha a gives a * 1 + 1 * (1 - a) = 1. With dst ONE the
    // old alpha is kept whole and the sum is capped.
    return b.dst == blend::ONE || (b.dst == blend::ONE_MINUS_SRC_ALPHA && (b.src == blend::SRC_ALPHA || b.src == blend::ONE));
}

// Draws nothing; follows what the draws would do to the canvas's pixels:
// where they could add colour or alpha (an erasing draw, whose source
// factor is zero, cannot), whether an opaque picture covers all of it, and
// where a draw may lower the alpha.
class CoverageRenderer final : public Renderer {
public:
    using Coverage = RenderTexture::Coverage;
    // Holds a reference to the canvas's record, so coverage builds up over successive drawNode()
    // calls.
    CoverageRenderer(Coverage& c, Size canvas) : c_(c), canvas_(canvas) {}
    bool drawsPixels() const override { return true; }
    // Claims every target, so that a canvas inside the drawn node gets past ensureTarget() and its
    // quad is followed too.
    bool ownsRenderTarget(const Texture&) const override { return true; }
    void drawTriangles(const Texture* t, const Vertex* v, int vertexCount, const int*, int, BlendFunc blend) override {
        if (vertexCount <= 0) return;
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (int i = 0; i < vertexCount; ++i) {
            x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
            y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
        }
        Rect box{x0, y0, x1 - x0, y1 - y0};
        Rect whole{{0, 0}, canvas_};
        // An opaque quad over the whole canvas hides all that came before, so the record starts
        // afresh and earlier worn places are forgotten.
        if (isUpright(v, vertexCount, box) && contains(box, whole) && drawsOpaque(t, v, vertexCount, blend)) {
            c_ = {true, whole, true, false, {}};
            return;
        }
        // This comes before the test for a zero source factor because an erasing draw adds nothing
        // yet does lower the alpha. Boxes may reach past the canvas; snapped() clips them on use.
        if (!keepsFullAlpha(blend)) {
            c_.worn = c_.wornAny ? unite(c_.worn, box) : box;
            c_.wornAny = true;
        }
        if (blend.src == blend::ZERO) return;
        c_.drawn = c_.drawnAny ? unite(c_.drawn, box) : box;
        c_.drawnAny = true;
    }

private:
    // A quad whose corners are its box's.
    static bool isUpright(const Vertex* v, int n, Rect box) {
        // The box of a tilted quad can cover the canvas while the quad itself leaves corners bare.
        // Exact comparison works because the box was made from these same coordinates.
        if (n != 4) return false;
        for (int i = 0; i < n; ++i)
            if ((v[i].pos.x != box.getMinX() && v[i].pos.x != box.getMaxX()) ||
                (v[i].pos.y != box.getMinY() && v[i].pos.y != box.getMaxY()))
                return false;
        return true;
    }
    Coverage& c_;
    Size canvas_;
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    // Negative sizes become 0, and a canvas without area never gets a target, so it never draws.
    return autoreleased(new RenderTexture(std::max(width, 0), std::max(height, 0)));
}

RenderTexture::RenderTexture(int width, int height) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    texture_ = Texture::createFromEncoded("<canvas>", {}, getContentSize());
    texture_->retain();
    liveCanvases().push_back(this);
}

RenderTexture::~RenderTexture() {
    std::erase(liveCanvases(), this);
    texture_->release();
}

Renderer& RenderTexture::renderer() const { return *Director::getInstance()->getRenderer(); }

bool RenderTexture::ensureTarget(Renderer& r) {
    // Refusing an empty size also protects draw() and snapped(), which divide by width and height.
    if (!r.drawsPixels() || contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    if (r.ownsRenderTarget(*texture_)) return true;
    // A renderer that does not own the target gets a new one, filled from the last preserved copy
    // if there is one.
    return r.createRenderTarget(*texture_, contentSize_, kept_.empty() ? nullptr : &kept_);
}

// --- drawing into the canvas ----------------------------------------------------

void RenderTexture::beginOn(Renderer& r) {
    // Begins do not nest: a second one is ignored, and the first end() closes the drawing.
    if (drawing_) return;
    drawing_ = true;
    // visit() may pass a renderer other than the director's, and the pop must go to the one that
    // got the push.
    drawingOn_ = &r;
    changedSinceCopy_ = true;
    ++drawings_;
    // Without a target (null renderer, no GPU) the push draws nowhere; the
    // pop still balances it.
    ensureTarget(r);
    r.pushRenderTarget(*texture_);
}

void RenderTexture::begin() {
    // Earlier queued nodes go in first, so the canvas shows drawings in the order of the calls.
    drawQueued();
    beginOn(renderer());
}

void RenderTexture::drawLater(Node* node) {
    if (!node || node == this) return;
    // With nothing drawing pixels a drawing keeps only its count.
    if (!renderer().drawsPixels()) {
        ++drawings_;
        return;
    }
    // The queue holds a reference, and the node is drawn as it stands when the queue runs, not as
    // it stood at this call.
    queued_.emplace_back(node);
    // Counted already here, so that addFrameState() reports a change while the drawing still
    // waits.
    ++drawings_;
    // A host that draws no frames for a while (headless) holds no more.
    constexpr size_t kMostQueued = 512;
    if (queued_.size() >= kMostQueued) drawQueued();
}

void RenderTexture::drawQueued() {
    if (queued_.empty() || drawing_) return;
    std::vector<RefPtr<Node>> nodes;
    // Emptied before drawing, so that nodes queued meanwhile wait for the next run and the list
    // being walked does not change.
    nodes.swap(queued_);
    beginOn(renderer());
    for (const RefPtr<Node>& n : nodes) drawNode(n.get());
    end();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawingOn_->popRenderTarget();
    drawingOn_->flush();
    drawing_ = false;
    drawingOn_ = nullptr;
}

void RenderTexture::render() {
    if (drawing_) drawingOn_->flush();
    else renderer().flush();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    queued_.clear();  // covered by the clear
    if (drawing_) {
        Color4B c = premultiplied(r, g, b, a);
        drawingOn_->clearCurrentTarget(c);
        // A fully transparent clear leaves nothing drawn, and draw() can then skip the canvas. Any
        // other colour counts as drawn everywhere, but is not marked opaque.
        resetCoverage(!transparent(c));
        return;
    }
    // beginWithClear() calls clear() again, this time with drawing_ set, so the call ends in the
    // branch above.
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (!node || node == this) return;
    if (!drawing_) {
        begin();
        drawNode(node);
        end();
        return;
    }
    Renderer& r = *drawingOn_;
    // Canvas points are world points: a node at (10, 20) in a parent shifted by (100, 0) lands at
    // (110, 20). The node's own transform is left to visit().
    Affine parentToWorld = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine::identity();
    if (r.drawsPixels()) {
        // The node is visited twice with the same transform and opacity, so it must draw the same
        // both times or the coverage will not match the pixels.
        CoverageRenderer follow(coverage_, contentSize_);
        node->visit(follow, parentToWorld, 1.0f);
        follow.flushDeferred();
    }
    node->visit(r, parentToWorld, 1.0f);
    r.flushDeferred();
}

void RenderTexture::resetCoverage(bool drawnEverywhere) {
    coverage_ = {};
    if (drawnEverywhere) coverage_.drawnAny = true, coverage_.drawn = {{0, 0}, contentSize_};
}
// --- keeping the pixels -----------------------------------------------------------

PixelImage RenderTexture::readPixels() {
    drawQueued();
    Renderer& r = renderer();
    PixelImage out;
    // The image stays empty while a drawing is open or when there is no target.
    if (!drawing_ && ensureTarget(r)) r.readRenderTarget(*texture_, out);
    return out;
}

void RenderTexture::preserve(Renderer& r) {
    // drawQueued() draws on the director's renderer, so the queue is run only when that is the one
    // being preserved.
    if (&r == &renderer()) drawQueued();
    if (!changedSinceCopy_ || drawing_ || !r.ownsRenderTarget(*texture_)) return;
    PixelImage copy;
    if (r.readRenderTarget(*texture_, copy)) {
        kept_ = std::move(copy);
        // Cleared only after a successful read; a failed one keeps the older copy and is tried
        // again at the next call.
        changedSinceCopy_ = false;
    }
}

void RenderTexture::preserveAll(Renderer& r) {
    // Preserving can draw queued nodes, and these must not create or destroy canvases while the
    // list is walked.
    for (RenderTexture* c : liveCanvases()) c->preserve(r);
}

// --- showing the canvas -------------------------------------------------------------

void RenderTexture::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    if (&r == &renderer()) drawQueued();
    if (!autoDraw_ || !visible_) {
        Node::visit(r, parentToWorld, parentOpacity);
        return;
    }
    // The children paint the canvas instead of the screen.
    beginOn(r);
    r.clearCurrentTarget(clearColor_);
    // The children below are not followed by the coverage renderer, so the whole canvas counts as
    // drawn, whatever the clear colour.
    resetCoverage(true);
    Affine world = parentToWorld * nodeToParentTransform();
    // Children are drawn at full opacity; the canvas's own opacity is applied once, when the
    // finished picture is drawn.
    for (Node* child : getChildren()) child->visit(r, world, 1.0f);
    end();
    draw(r, world, parentOpacity * (opacity_ / 255.0f));
}

// Rounds a rectangle outward to whole target pixels, widens it by grow pixels and clips it to the
// canvas. At 1.5 pixels per point on a canvas 100 wide, 10.5..20.5 is 15.75..30.75 in pixels,
// becomes 14..32 with grow 1, and returns as about 9.33..21.33.
Rect RenderTexture::snapped(Rect points, Renderer& r, float grow) const {
    // The target's own pixels per point, as its size was rounded.
    Size s = contentSize_;
    Vec2 perPoint = r.pixelsPerPoint();
    // A width of 33 at 1.5 pixels per point is 49.5, rounded to 50, so the true scale is 50 / 33.
    // The minimum of 1 keeps a tiny canvas from having no pixels.
    float sx = std::max(1.0f, std::round(s.width * perPoint.x)) / s.width;
    float sy = std::max(1.0f, std::round(s.height * perPoint.y)) / s.height;
    auto out = [](float v, float scale, float size, float by) {
        // The sign of by picks the rounding direction, so grow must be above zero for the lower
        // edges to round down.
        return std::clamp((by < 0 ? std::floor(v * scale) : std::ceil(v * scale)) + by, 0.0f, std::round(size * scale)) /
               scale;
    };
    float x0 = out(points.getMinX(), sx, s.width, -grow), x1 = out(points.getMaxX(), sx, s.width, grow);
    float y0 = out(points.getMinY(), sy, s.height, -grow), y1 = out(points.getMaxY(), sy, s.height, grow);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RenderTexture::draw(Renderer& r, const Affine& world, float opacity) {
    // A canvas being drawn into cannot also be the picture that is drawn.
    if (drawing_ || opacity <= 0 || !ensureTarget(r)) return;
    // Premultiplied pixels: the opacity scales colour and alpha alike.
    uint8_t a = channel(opacity);
    // White at opacity 0.5 gives 128 in all four channels.
    Color4B c{static_cast<uint8_t>(color_.r * a / 255), static_cast<uint8_t>(color_.g * a / 255),
              static_cast<uint8_t>(color_.b * a / 255), a};
    Size s = contentSize_;
    auto quad = [&](Rect part, BlendFunc blend) {
        if (part.size.width <= 0 || part.size.height <= 0) return;
        float x0 = part.getMinX(), x1 = part.getMaxX(), y0 = part.getMinY(), y1 = part.getMaxY();
        // Texture rows run from the top.
        float u0 = x0 / s.width, u1 = x1 / s.width, v0 = 1 - y1 / s.height, v1 = 1 - y0 / s.height;
        // The lower edge takes the larger v: for y 0..25 of a canvas 100 high, v is 1 at the
        // bottom and 0.75 at the top.
        Vertex v[4] = {{world.apply({x0, y0}), {u0, v1}, c},
                       {world.apply({x1, y0}), {u1, v1}, c},
                       {world.apply({x0, y1}), {u0, v0}, c},
                       {world.apply({x1, y1}), {u1, v0}, c}};
        r.drawQuad(texture_, v, blend);
    };
    const FillSavings& savings = fillSavings();
    if (!savings.canvasOverDrawnPart) return quad({{0, 0}, s}, BlendFunc::ALPHA_PREMULTIPLIED);
    if (!coverage_.drawnAny) return;  // transparent everywhere
    if (savings.hiddenUnderOpaqueCanvas && coverage_.opaque && a == 255) {
        // Opaque but where worn (and a pixel round it, which a filtered
        // sample may reach): there it blends, elsewhere it replaces.
        if (!coverage_.wornAny) return quad({{0, 0}, s}, BlendFunc::DISABLE);
        Rect hole = snapped(coverage_.worn, r, 1);
        float hx0 = hole.getMinX(), hx1 = hole.getMaxX(), hy0 = hole.getMinY(), hy1 = hole.getMaxY();
        // Four strips, below, above, left and right of the hole, fill the rest without overlap;
        // quad() skips those with no area.
        quad({0, 0, s.width, hy0}, BlendFunc::DISABLE);
        quad({0, hy1, s.width, s.height - hy1}, BlendFunc::DISABLE);
        quad({0, hy0, hx0, hy1 - hy0}, BlendFunc::DISABLE);
        quad({hx1, hy0, s.width - hx1, hy1 - hy0}, BlendFunc::DISABLE);
        return quad(hole, BlendFunc::ALPHA_PREMULTIPLIED);
    }
    // The drawn part and a pixel round it: a filtered sample beyond it reads
    // only transparent pixels, as the whole canvas drawn there would.
    quad(snapped(coverage_.drawn, r, 1), BlendFunc::ALPHA_PREMULTIPLIED);
}

// Returns the part of the window where things under the canvas may still show: an empty rectangle
// if it hides everything, nullopt if it cannot be counted on to hide anything.
std::optional<Rect> RenderTexture::seeThrough(Renderer& r, const Affine& parentToWorld, float parentOpacity) const {
    const FillSavings& savings = fillSavings();
    if (!savings.canvasOverDrawnPart || !savings.hiddenUnderOpaqueCanvas || !coverage_.opaque || autoDraw_ ||
        drawing_ || channel(parentOpacity * (opacity_ / 255.0f)) != 255 || !r.ownsRenderTarget(*texture_))
        return std::nullopt;
    Affine world = parentToWorld * drawTransform_ * nodeToParentTransform();
    // Under rotation or skew applyToRect() gives a box larger than the canvas, and the test below
    // would claim cover that is not there.
    if (world.b != 0 || world.c != 0 || world.a <= 0 || world.d <= 0) return std::nullopt;
    Rect window{{0, 0}, Director::getInstance()->getShownSize()};
    if (!contains(world.applyToRect({{0, 0}, contentSize_}), window)) return std::nullopt;
    if (!coverage_.wornAny) return Rect{};
    // Grown by the same one pixel as in draw(), so it matches the area that is blended there.
    return world.applyToRect(snapped(coverage_.worn, r, 1));
}

bool RenderTexture::addFrameState(DrawState& s) const {
    if (!Node::addDrawState(s)) return false;
    // The count stands for the pixels: it rises with each drawing begun or queued.
    s.add(drawings_);
    s.add(uint64_t{autoDraw_});
    return true;
}

NodeDescription RenderTexture::describe() const {
    NodeDescription d;
    d.kind = "canvas";
    return d;
}

}  // namespace pe

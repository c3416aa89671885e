#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"

namespace pe {

namespace {

std::vector<RenderTexture*>& liveCanvases() {
    static std::vector<RenderTexture*> canvases;
    return canvases;
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Canvas pixels are premultiplied by alpha.
Color4B premultiplied(float r, float g, float b, float a) { return {channel(r * a), channel(g * a), channel(b * a), channel(a)}; }

bool transparent(Color4B c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

// Draws nothing; gathers the bounds of everything that could add colour or
// alpha to a transparent target (an erasing draw, whose source factor is
// zero, cannot).
class BoundsRenderer final : public Renderer {
public:
    bool drawsPixels() const override { return true; }
    bool ownsRenderTarget(const Texture&) const override { return true; }
    void drawTriangles(const Texture*, const Vertex* v, int vertexCount, const int*, int, BlendFunc blend) override {
        if (blend.src == blend::ZERO) return;
        for (int i = 0; i < vertexCount; ++i) {
            x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
            y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
        }
    }
    bool any() const { return x1 >= x0; }
    Rect bounds() const { return {x0, y0, x1 - x0, y1 - y0}; }

private:
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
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
    if (!r.drawsPixels() || contentSize_.width <= 0 || contentSize_.height <= 0) return false;
    if (r.ownsRenderTarget(*texture_)) return true;
    return r.createRenderTarget(*texture_, contentSize_, kept_.empty() ? nullptr : &kept_);
}

// --- drawing into the canvas ----------------------------------------------------

void RenderTexture::beginOn(Renderer& r) {
    if (drawing_) return;
    drawing_ = true;
    drawingOn_ = &r;
    changedSinceCopy_ = true;
    // Without a target (null renderer, no GPU) the push draws nowhere; the
    // pop still balances it.
    ensureTarget(r);
    r.pushRenderTarget(*texture_);
}

void RenderTexture::begin() { beginOn(renderer()); }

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
    if (drawing_) {
        Color4B c = premultiplied(r, g, b, a);
        drawingOn_->clearCurrentTarget(c);
        drawnAny_ = false;
        if (!transparent(c)) addDrawn({{0, 0}, contentSize_});
        return;
    }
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
    Affine parentToWorld = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine::identity();
    if (r.drawsPixels()) {
        BoundsRenderer bounds;
        node->visit(bounds, parentToWorld, 1.0f);
        bounds.flushDeferred();
        if (bounds.any()) addDrawn(bounds.bounds());
    }
    node->visit(r, parentToWorld, 1.0f);
    r.flushDeferred();
}

void RenderTexture::addDrawn(Rect points) {
    if (!drawnAny_) {
        drawn_ = points;
        drawnAny_ = true;
        return;
    }
    float x0 = std::min(drawn_.getMinX(), points.getMinX()), y0 = std::min(drawn_.getMinY(), points.getMinY());
    float x1 = std::max(drawn_.getMaxX(), points.getMaxX()), y1 = std::max(drawn_.getMaxY(), points.getMaxY());
    drawn_ = {x0, y0, x1 - x0, y1 - y0};
}

// --- keeping the pixels -----------------------------------------------------------

PixelImage RenderTexture::readPixels() {
    Renderer& r = renderer();
    PixelImage out;
    if (!drawing_ && ensureTarget(r)) r.readRenderTarget(*texture_, out);
    return out;
}

void RenderTexture::preserve(Renderer& r) {
    if (!changedSinceCopy_ || drawing_ || !r.ownsRenderTarget(*texture_)) return;
    PixelImage copy;
    if (r.readRenderTarget(*texture_, copy)) {
        kept_ = std::move(copy);
        changedSinceCopy_ = false;
    }
}

void RenderTexture::preserveAll(Renderer& r) {
    for (RenderTexture* c : liveCanvases()) c->preserve(r);
}

// --- showing the canvas -------------------------------------------------------------

void RenderTexture::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    if (!autoDraw_ || !visible_) {
        Node::visit(r, parentToWorld, parentOpacity);
        return;
    }
    // The children paint the canvas instead of the screen.
    beginOn(r);
    r.clearCurrentTarget(clearColor_);
    drawnAny_ = false;
    addDrawn({{0, 0}, contentSize_});
    Affine world = parentToWorld * nodeToParentTransform();
    for (Node* child : getChildren()) child->visit(r, world, 1.0f);
    end();
    draw(r, world, parentOpacity * (opacity_ / 255.0f));
}

void RenderTexture::draw(Renderer& r, const Affine& world, float opacity) {
    if (drawing_ || opacity <= 0 || !ensureTarget(r)) return;
    // Premultiplied pixels: the opacity scales colour and alpha alike.
    uint8_t a = channel(opacity);
    Color4B c{static_cast<uint8_t>(color_.r * a / 255), static_cast<uint8_t>(color_.g * a / 255),
              static_cast<uint8_t>(color_.b * a / 255), a};
    Size s = contentSize_;
    float x0 = 0, y0 = 0, x1 = s.width, y1 = s.height;
    if (fillSavings().canvasOverDrawnPart) {
        if (!drawnAny_) return;  // transparent everywhere
        // The drawn part in whole target pixels, and one more all round: a
        // filtered sample beyond it reads only transparent pixels, as the
        // whole canvas drawn there would.
        Vec2 perPoint = r.pixelsPerPoint();
        float sx = std::max(1.0f, std::round(s.width * perPoint.x)) / s.width;
        float sy = std::max(1.0f, std::round(s.height * perPoint.y)) / s.height;
        auto snap = [](float v, float scale, float lo, float hi, float grow) {
            return std::clamp((grow < 0 ? std::floor(v * scale) : std::ceil(v * scale)) + grow, lo * scale, hi * scale) /
                   scale;
        };
        x0 = snap(drawn_.getMinX(), sx, 0, s.width, -1), x1 = snap(drawn_.getMaxX(), sx, 0, s.width, 1);
        y0 = snap(drawn_.getMinY(), sy, 0, s.height, -1), y1 = snap(drawn_.getMaxY(), sy, 0, s.height, 1);
        if (x1 <= x0 || y1 <= y0) return;  // drawn only outside the canvas
    }
    // Texture rows run from the top.
    float u0 = x0 / s.width, u1 = x1 / s.width, v0 = 1 - y1 / s.height, v1 = 1 - y0 / s.height;
    Vertex v[4] = {{world.apply({x0, y0}), {u0, v1}, c},
                   {world.apply({x1, y0}), {u1, v1}, c},
                   {world.apply({x0, y1}), {u0, v0}, c},
                   {world.apply({x1, y1}), {u1, v0}, c}};
    r.drawQuad(texture_, v, BlendFunc::ALPHA_PREMULTIPLIED);
}

NodeDescription RenderTexture::describe() const {
    NodeDescription d;
    d.kind = "canvas";
    return d;
}

}  // namespace pe

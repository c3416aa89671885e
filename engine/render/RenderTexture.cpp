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
    drawingOn_->clearCurrentTarget(premultiplied(r, g, b, a));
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
        drawingOn_->clearCurrentTarget(premultiplied(r, g, b, a));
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
    node->visit(r, parentToWorld, 1.0f);
    r.flushDeferred();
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
    Vertex v[4] = {{world.apply({0, 0}), {0, 1}, c},
                   {world.apply({s.width, 0}), {1, 1}, c},
                   {world.apply({0, s.height}), {0, 0}, c},
                   {world.apply({s.width, s.height}), {1, 0}, c}};
    r.drawQuad(texture_, v, BlendFunc::ALPHA_PREMULTIPLIED);
}

NodeDescription RenderTexture::describe() const {
    NodeDescription d;
    d.kind = "canvas";
    return d;
}

}  // namespace pe

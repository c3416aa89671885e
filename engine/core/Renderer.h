// The drawing interface nodes draw through. Backends: the GL renderer (SDL
// renderer on a window or offscreen context) and the null renderer, which
// draws nothing so that logic runs need no GPU.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace pe {

class Node;
class Texture;

// RGBA pixels, 8 bits a channel, rows from the top; a canvas keeps its
// colours premultiplied by alpha.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// One corner of a textured triangle: position in world points, texture
// coordinate in [0, 1], colour with alpha.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Color4B color;
};

// Ways of drawing fewer pixels, or fewer of them blended, that leave the
// picture as it was. All on; tests turn them off to compare the screen with
// and without them.
struct FillSavings {
    bool opaqueWithoutBlending = true;  // opaque pictures at full opacity replace what lies under them
    bool canvasOverDrawnPart = true;    // a canvas shows only the part drawn into since its last clear
    bool trimmedPictures = true;        // a picture draws only the part of it that is not transparent
    bool hiddenUnderOpaqueCanvas = true;  // beneath a canvas opaque over the window, only its worn part is drawn
    bool hiddenUnderOpaquePicture = true;  // nothing is drawn beneath an opaque picture over the whole window
    bool emptyDrawsDropped = true;      // a node collapsed to scale 0, or a draw outside the clip, sends nothing
    bool faintPicturesDropped = true;   // a picture at an opacity of 1 in 255 (a change of 1 at most) is not drawn
    bool stillPictures = true;          // still children are drawn from one picture of them (Node::setStill)
    bool nearestAtOneToOne = true;      // a picture drawn texel for pixel is sampled without filtering
    bool fadeByColour = true;           // a fade to black darkens the colours drawn instead of blending a layer over them
    static constexpr FillSavings none() {
        return {false, false, false, false, false, false, false, false, false, false};
    }
    bool operator==(const FillSavings&) const = default;
};
FillSavings& fillSavings();

// Whether a draw's pixels replace what lies under them whatever it is, so
// that a renderer may draw it without blending: the replacing blend, or an
// alpha blend of a picture known to be opaque (or a solid colour) with every
// corner at full alpha.
bool drawsOpaque(const Texture* texture, const Vertex* vertices, int vertexCount, BlendFunc blend);

class Renderer {
public:
    virtual ~Renderer() = default;

    // False for the null renderer: nodes may skip preparing geometry.
    virtual bool drawsPixels() const = 0;
    virtual void beginFrame(Color4B clear) {}
    virtual void endFrame() {}
    // Changes when what the renderer draws on loses its pixels or its
    // textures (a device reset, a new context): a frame drawn before is gone.
    virtual uint64_t drawEpoch() const { return 0; }
    // The pixels of the last frame can no longer be built on (the window
    // was exposed): the next frame is drawn whole.
    virtual void redrawWhole() {}

    // Colours drawn onto the frame (not into render targets) are multiplied
    // by `scale` (0..1), alpha kept: what a black layer of opacity 1 - scale
    // over them would show, without the layer's pixels.
    void setFrameColourScale(float scale) { frameColourScale_ = scale; }
    float frameColourScale() const { return frameColourScale_; }

    // A frame that draws differently the next time though nothing in it
    // changes (a picture of still children not made yet): the next frame
    // is drawn, not kept.
    void markUnsettled() { unsettled_ = true; }
    bool takeUnsettled() { return std::exchange(unsettled_, false); }

    // Triangles (three vertices each, or indexed) with a texture (nullptr:
    // solid colour) and blend factors.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendFunc blend) = 0;

    // A quad: corners bottom-left, bottom-right, top-left, top-right.
    void drawQuad(const Texture* texture, const Vertex corners[4], BlendFunc blend) {
        static const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
        drawTriangles(texture, corners, 4, kQuadIndices, 6, blend);
    }

    // --- clipping: drawing between a push and its pop lands only inside the
    // rectangle (world points), intersected with any enclosing clip ---
    virtual void pushClipRect(Rect worldRect) {}
    virtual void popClipRect() {}

    // --- render targets (the erase canvas); the defaults draw nowhere ------
    // Output pixels per design point on the frame.
    virtual Vec2 pixelsPerPoint() const { return {1, 1}; }
    // Whether `target` holds a live render target of this renderer (false
    // before the first use, after the renderer was replaced or its device
    // was reset: the owner then creates it again).
    virtual bool ownsRenderTarget(const Texture& target) const { return false; }
    // Makes `target` a render target covering `points` design points, filled
    // with `restore` (premultiplied, any size: it is stretched) or transparent.
    virtual bool createRenderTarget(Texture& target, Size points, const PixelImage* restore) { return false; }
    // Drawing between a push and its pop lands in `target`, world point
    // (0, 0) at its lower-left corner. Pushes nest.
    virtual void pushRenderTarget(Texture& target) {}
    virtual void popRenderTarget() {}
    // Fills the current target (or the frame) with a colour, ignoring blending.
    virtual void clearCurrentTarget(Color4B c) {}
    virtual bool readRenderTarget(Texture& target, PixelImage& out) { return false; }
    // Sends the queued drawing to the GPU now.
    virtual void flush() {}

    // --- pictures of still children (Node::setStill) -----------------------
    // Makes `picture` a render target of the frame's own pixels: its size and
    // its mapping of points to pixels, so that what is drawn into it lands on
    // the pixels it would have on the frame. False when the renderer keeps no
    // such pictures or is not drawing on the frame now.
    virtual bool makeFramePicture(Texture& picture) { return false; }
    // Whether `picture` is such a target for the frame as it is now.
    virtual bool holdsFramePicture(const Texture& picture) const { return false; }
    // Copies `picture` onto the frame pixel for pixel, without blending,
    // inside the clip rectangles.
    virtual void drawFramePicture(const Texture& picture) {}

    // --- how finely the pack's pictures are shown ---------------------------
    // Notes a picture of the pack drawn as the quad `corners` (as drawQuad
    // takes them): screen pixels per picture pixel along its sides.
    void notePictureDrawn(const Texture& texture, const Vertex corners[4]);
    // The largest such magnification since the last reset (0: none drawn);
    // the director resets it as it begins a frame.
    float largestMagnification() const { return largestMagnification_; }
    void resetMagnification() { largestMagnification_ = 0; }

    // --- global z: subtrees with a non-zero global z draw after the tree ---
    struct DeferredVisit {
        Node* node;
        Affine parentToWorld;
        float parentOpacity;
        float globalZ;
    };
    float currentGlobalZ() const { return currentGlobalZ_; }
    void defer(const DeferredVisit& v) { deferred_.push_back(v); }
    // Visits the deferred subtrees in global-z order (stable); with `below`,
    // only those under that global z (the rest stay deferred).
    void flushDeferred(float below = std::numeric_limits<float>::infinity());

private:
    std::vector<DeferredVisit> deferred_;
    float currentGlobalZ_ = 0;
    float frameColourScale_ = 1;
    float largestMagnification_ = 0;
    bool unsettled_ = false;
};

class NullRenderer final : public Renderer {
public:
    bool drawsPixels() const override { return false; }
    void drawTriangles(const Texture*, const Vertex*, int, const int*, int, BlendFunc) override {}
};

}  // namespace pe

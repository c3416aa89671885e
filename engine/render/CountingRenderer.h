// A renderer that draws nothing and counts what a frame would cost a GPU's
// fill: the screen pixels each draw covers (its triangles clipped to the
// screen and to the clip rectangles), split into blended and opaque ones as
// the GL renderer would draw them (see drawsOpaque), and the batches the GL
// renderer would send (a new one at every change of texture or blend).
// Drawing into render targets is counted apart from the screen's.
//
// It holds no GPU data: textures keep what the renderer that drew them
// learnt when decoding (their opacity), so a frame visited here after the
// GL renderer drew it is counted as the GL renderer drew it.
#pragma once

#include <vector>

#include "engine/core/Renderer.h"

namespace pe {

class CountingRenderer final : public Renderer {
public:
    // The screen in design points and its pixels per point.
    CountingRenderer(Size screenPoints, Vec2 pixelsPerPoint);

    struct Counts {
        double blendedPixels = 0;  // on the screen
        double opaquePixels = 0;   // on the screen
        double targetPixels = 0;   // into render targets
        int draws = 0;             // calls that reached the screen or a target
        int batches = 0;           // runs of one texture and one blend
    };
    const Counts& counts() const { return counts_; }
    void reset();
    // Pixels of the whole screen.
    double screenPixels() const { return static_cast<double>(widthPx_) * heightPx_; }

    bool drawsPixels() const override { return true; }
    void beginFrame(Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend) override;
    void pushClipRect(Rect worldRect) override;
    void popClipRect() override;
    Vec2 pixelsPerPoint() const override { return scale_; }
    // Every canvas draws here (as on a GPU that holds its target).
    bool ownsRenderTarget(const Texture&) const override { return true; }
    bool createRenderTarget(Texture&, Size, const PixelImage*) override { return true; }
    void pushRenderTarget(Texture& target) override;
    void popRenderTarget() override;
    // Counts a picture of the frame the GL renderer made (it makes none itself).
    bool holdsFramePicture(const Texture&) const override { return levels_.size() == 1; }
    void drawFramePicture(const Texture& picture) override;

private:
    struct PixelRect {
        double x0, y0, x1, y1;
    };
    struct Level {
        double heightPoints;
        Vec2 scale;
        std::vector<PixelRect> clips;  // the first is the level's whole surface
    };
    Level& level() { return levels_.back(); }
    // Pixels of the triangle (world points) inside the level's innermost clip.
    double coveredPixels(Vec2 a, Vec2 b, Vec2 c);

    Vec2 scale_;
    double widthPx_, heightPx_;
    Size screenPoints_;
    std::vector<Level> levels_;
    Counts counts_;
    const Texture* lastTexture_ = nullptr;
    BlendFunc lastBlend_{-1, -1};
    bool lastOpaque_ = false;
    bool inBatch_ = false;
};

}  // namespace pe

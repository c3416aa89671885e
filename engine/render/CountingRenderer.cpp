/*
 * Measures the fill cost of draws by geometry alone. Triangles are turned from world points into
 * pixels, cut to the innermost clip rectangle and added up by area, then booked as target, opaque
 * or blended pixels. A stack of levels holds the screen at the bottom and render targets above it,
 * each with its own clip stack; pushes and pops on either stack also end the current batch. Pixels
 * drawn over twice count twice, since areas are summed per triangle.
 */
#include "engine/render/CountingRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextureCache.h"

namespace pe {

namespace {

struct P {
    double x, y;
};

// Sutherland-Hodgman: the part of the polygon on the inner side of one edge
// of the rectangle (`inside` and `cut` say which side and where it crosses).
template <class Inside, class Cut>
void clipEdge(std::vector<P>& poly, Inside inside, Cut cut) {
    std::vector<P> out;
    // Cutting a convex polygon by one line adds at most one corner, so the vector does not grow
    // again.
    out.reserve(poly.size() + 2);
    for (size_t i = 0; i < poly.size(); ++i) {
        P a = poly[i], b = poly[(i + 1) % poly.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        // `cut` runs only when the two ends lie on different sides, so its divisor is not zero.
        // With x0 = 4, an edge from x = 0 to x = 10 is cut at t = 0.4.
        if (ia != ib) out.push_back(cut(a, b));
    }
    poly.swap(out);
}

P at(P a, P b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

double areaInside(std::vector<P> poly, double x0, double y0, double x1, double y1) {
    clipEdge(poly, [&](P p) { return p.x >= x0; }, [&](P a, P b) { return at(a, b, (x0 - a.x) / (b.x - a.x)); });
    clipEdge(poly, [&](P p) { return p.x <= x1; }, [&](P a, P b) { return at(a, b, (x1 - a.x) / (b.x - a.x)); });
    clipEdge(poly, [&](P p) { return p.y >= y0; }, [&](P a, P b) { return at(a, b, (y0 - a.y) / (b.y - a.y)); });
    clipEdge(poly, [&](P p) { return p.y <= y1; }, [&](P a, P b) { return at(a, b, (y1 - a.y) / (b.y - a.y)); });
    // The shoelace sum gives twice the signed area. The sign depends on the winding, hence the
    // absolute value; a polygon clipped away entirely gives 0.
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P& a = poly[i];
        const P& b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

}  // namespace

CountingRenderer::CountingRenderer(Size screenPoints, Vec2 pixelsPerPoint)
    : scale_(pixelsPerPoint), widthPx_(screenPoints.width * pixelsPerPoint.x),
      heightPx_(screenPoints.height * pixelsPerPoint.y), screenPoints_(screenPoints) {
    reset();
}

void CountingRenderer::reset() {
    counts_ = {};
    levels_.clear();
    levels_.push_back({screenPoints_.height, scale_, {{0, 0, widthPx_, heightPx_}}});
    inBatch_ = false;
}

void CountingRenderer::beginFrame(Color4B) { reset(); }

double CountingRenderer::coveredPixels(Vec2 a, Vec2 b, Vec2 c) {
    const Level& l = level();
    // World y points up and pixel y points down: in a level 100 points high at scale 2, y = 30
    // becomes pixel row 140.
    auto px = [&](Vec2 v) { return P{v.x * l.scale.x, (l.heightPoints - v.y) * l.scale.y}; };
    const PixelRect& clip = l.clips.back();
    return areaInside({px(a), px(b), px(c)}, clip.x0, clip.y0, clip.x1, clip.y1);
}

void CountingRenderer::drawTriangles(const Texture* texture, const Vertex* v, int vertexCount, const int* indices,
                                     int indexCount, BlendFunc blend) {
    if (vertexCount <= 0) return;
    double covered = 0;
    int n = indices ? indexCount : vertexCount;
    // One or two corners left over at the end form no triangle and are skipped.
    for (int k = 0; k + 2 < n; k += 3) {
        auto corner = [&](int j) { return v[indices ? indices[k + j] : k + j].pos; };
        covered += coveredPixels(corner(0), corner(1), corner(2));
    }
    // The GL renderer sends nothing for a draw that covers no pixel.
    if (covered == 0 && fillSavings().emptyDrawsDropped) return;
    bool opaque = drawsOpaque(texture, v, vertexCount, blend);
    ++counts_.draws;
    // The last texture, blend and opacity are compared only while a batch is open, so their old
    // values do no harm after a reset or a clip change.
    if (!inBatch_ || texture != lastTexture_ || !(blend == lastBlend_) || opaque != lastOpaque_) ++counts_.batches;
    inBatch_ = true;
    lastTexture_ = texture;
    lastBlend_ = blend;
    lastOpaque_ = opaque;
    // Inside a render target the split into opaque and blended is not kept.
    if (levels_.size() > 1) counts_.targetPixels += covered;
    else if (opaque) counts_.opaquePixels += covered;
    else counts_.blendedPixels += covered;
}

void CountingRenderer::drawFramePicture(const Texture& picture) {
    // The whole frame, copied without blending.
    Size points{static_cast<float>(widthPx_ / scale_.x), static_cast<float>(heightPx_ / scale_.y)};
    Color4B white{255, 255, 255, 255};
    Vertex v[4] = {{{0, 0}, {0, 1}, white},
                   {{points.width, 0}, {1, 1}, white},
                   {{0, points.height}, {0, 0}, white},
                   {{points.width, points.height}, {1, 0}, white}};
    drawQuad(&picture, v, BlendFunc::DISABLE);
}

void CountingRenderer::pushClipRect(Rect world) {
    Level& l = level();
    // Edges are rounded outwards to whole pixels: 10.2 to 20.1 becomes 10 to 21.
    double x0 = std::floor(world.getMinX() * l.scale.x), x1 = std::ceil(world.getMaxX() * l.scale.x);
    double y0 = std::floor((l.heightPoints - world.getMaxY()) * l.scale.y);
    double y1 = std::ceil((l.heightPoints - world.getMinY()) * l.scale.y);
    const PixelRect& outer = l.clips.back();
    PixelRect r{std::max(x0, outer.x0), std::max(y0, outer.y0), std::min(x1, outer.x1), std::min(y1, outer.y1)};
    // Rectangles that do not overlap would come out inverted, such as x0 = 50 and x1 = 40; they
    // are made empty so that later clips inside them stay empty too.
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    l.clips.push_back(r);
    inBatch_ = false;  // a clip change sends the batch
}

void CountingRenderer::popClipRect() {
    // The first clip is the level's whole surface and must stay, because coveredPixels reads the
    // back of this list.
    if (level().clips.size() > 1) level().clips.pop_back();
    inBatch_ = false;
}

void CountingRenderer::pushRenderTarget(Texture& target) {
    Size points = target.getContentSize();
    // A target starts with its own full-surface clip, so the screen's clips do not cut what is
    // drawn into it.
    levels_.push_back({points.height, scale_, {{0, 0, points.width * scale_.x, points.height * scale_.y}}});
    inBatch_ = false;
}

void CountingRenderer::popRenderTarget() {
    // The screen's level is never popped; level() relies on one being there.
    if (levels_.size() > 1) levels_.pop_back();
    inBatch_ = false;
}

}  // namespace pe

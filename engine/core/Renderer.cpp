/*
 * Holds the parts of drawing that do not depend on a backend: measuring how much pictures are
 * enlarged, deciding whether a draw can go without blending, and visiting subtrees put off by
 * their global z. The deferred list and the current global z are shared with the nodes being
 * visited, which may defer more while a flush runs.
 */
#include "engine/core/Renderer.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/TextureCache.h"

namespace pe {

FillSavings& fillSavings() {
    static FillSavings savings;
    return savings;
}

void Renderer::notePictureDrawn(const Texture& texture, const Vertex corners[4]) {
    const Vec2 ppp = pixelsPerPoint();
    const Size pixels = texture.getPixelSize();
    // Along the quad's bottom side (corner 0 to 1) and its left side (0 to 2).
    for (int along : {1, 2}) {
        // Example: a side spanning half of a 100 pixel wide texture covers 50 picture pixels;
        // drawn over 100 screen pixels, it counts as 2.
        const Vec2 d = corners[along].pos - corners[0].pos, uv = corners[along].uv - corners[0].uv;
        const float onScreen = Vec2{d.x * ppp.x, d.y * ppp.y}.length();
        const float inPicture = Vec2{uv.x * pixels.width, uv.y * pixels.height}.length();
        // A side drawn from one row of pixels (a carried-on strip) magnifies nothing of the picture.
        if (inPicture >= 1) largestMagnification_ = std::max(largestMagnification_, onScreen / inPicture);
    }
}

bool drawsOpaque(const Texture* texture, const Vertex* vertices, int vertexCount, BlendFunc blend) {
    if (blend == BlendFunc::DISABLE) return true;
    if (!fillSavings().opaqueWithoutBlending) return false;
    if (!(blend == BlendFunc::ALPHA_NON_PREMULTIPLIED || blend == BlendFunc::ALPHA_PREMULTIPLIED)) return false;
    // A texture whose alpha is not known yet counts as see-through, so it is blended.
    if (texture && !(texture->alpha.known && texture->alpha.opaque)) return false;
    return std::all_of(vertices, vertices + vertexCount, [](const Vertex& v) { return v.color.a == 255; });
}

void Renderer::flushDeferred(float below) {
    auto under = [below](const DeferredVisit& v) { return v.globalZ < below; };
    // Visiting can defer further subtrees, so this repeats until none lies under `below`.
    while (std::any_of(deferred_.begin(), deferred_.end(), under)) {
        std::vector<DeferredVisit> batch, later;
        for (const DeferredVisit& v : deferred_) (under(v) ? batch : later).push_back(v);
        // The list is replaced before any visit: defer() may then append to it without disturbing
        // the batch being walked.
        deferred_.swap(later);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const DeferredVisit& a, const DeferredVisit& b) { return a.globalZ < b.globalZ; });
        for (const DeferredVisit& v : batch) {
            // Saved and restored because a visited node may itself lead to a nested flush.
            float saved = currentGlobalZ_;
            currentGlobalZ_ = v.globalZ;
            v.node->visit(*this, v.parentToWorld, v.parentOpacity);
            currentGlobalZ_ = saved;
        }
    }
}

}  // namespace pe

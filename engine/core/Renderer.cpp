#include "engine/core/Renderer.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace pe {

bool drawsOpaque(const Texture* texture, const Vertex* vertices, int vertexCount, BlendFunc blend) {
    return blend == BlendFunc::DISABLE;
}

void Renderer::flushDeferred() {
    while (!deferred_.empty()) {
        std::vector<DeferredVisit> batch;
        batch.swap(deferred_);
        std::stable_sort(batch.begin(), batch.end(),
                         [](const DeferredVisit& a, const DeferredVisit& b) { return a.globalZ < b.globalZ; });
        for (const DeferredVisit& v : batch) {
            float saved = currentGlobalZ_;
            currentGlobalZ_ = v.globalZ;
            v.node->visit(*this, v.parentToWorld, v.parentOpacity);
            currentGlobalZ_ = saved;
        }
    }
}

}  // namespace pe

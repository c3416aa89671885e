#include "engine/core/StillPicture.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/core/TextureCache.h"

namespace pe {

namespace {

// A child at scale 0 or hidden draws nothing, whatever else it does meanwhile
// (a tool waiting off the screen moves home while hidden); nor does one
// without children at an opacity of 0.
bool drawsNothing(const Node* n) {
    return !n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0 ||
           (n->getOpacity() == 0 && n->getChildrenCount() == 0);
}

uint64_t contextOf(const Affine& world, float opacity) {
    DrawState s;
    s.add(world);
    s.add(opacity);
    // The savings change how children draw, and tests turn them on and off.
    const FillSavings& f = fillSavings();
    for (bool on : {f.opaqueWithoutBlending, f.canvasOverDrawnPart, f.trimmedPictures, f.hiddenUnderOpaqueCanvas,
                    f.hiddenUnderOpaquePicture, f.emptyDrawsDropped, f.faintPicturesDropped, f.nearestAtOneToOne})
        s.add(uint64_t{on});
    return s.value();
}

}  // namespace

StillPicture::StillPicture() = default;
StillPicture::~StillPicture() = default;

void StillPicture::look(const std::vector<Node*>& kids, size_t first, size_t end, unsigned long frame) {
    std::vector<Seen> now;
    now.reserve(end - first);
    for (size_t j = first; j < end; ++j) {
        const Node* n = kids[j];
        DrawState s;
        s.add(n);
        if (drawsNothing(n) || n->getGlobalZOrder() != 0) {  // draws nothing here (or only after the tree)
            s.add(uint64_t{1});
        } else if (!n->isStill() || !addSubtreeDrawState(n, s)) {
            break;
        }
        now.push_back({n, s.value(), frame});
    }
    // Children that look as they did keep the frame they have looked so from.
    for (size_t i = 0; i < now.size() && i < seen_.size(); ++i)
        if (seen_[i].node == now[i].node && seen_[i].state == now[i].state) now[i].since = seen_[i].since;
    seen_ = std::move(now);
}

bool StillPicture::holds(Renderer& r, uint64_t context) const {
    if (held_.empty() || held_.size() > seen_.size() || heldContext_ != context || !r.holdsFramePicture(*picture_))
        return false;
    for (size_t i = 0; i < held_.size(); ++i)
        if (held_[i].node != seen_[i].node || held_[i].state != seen_[i].state) return false;
    return true;
}

bool StillPicture::make(Renderer& r, size_t count, const Affine& world, float opacity, uint64_t context) {
    if (!picture_) picture_ = Texture::createFromEncoded("<still picture>", {}, {});
    if (!r.makeFramePicture(*picture_)) return false;
    r.pushRenderTarget(*picture_);
    r.clearCurrentTarget({0, 0, 0, 0});
    for (size_t i = 0; i < count; ++i)
        if (seen_[i].node->getGlobalZOrder() == 0) const_cast<Node*>(seen_[i].node)->visit(r, world, opacity);
    r.popRenderTarget();
    held_.assign(seen_.begin(), seen_.begin() + static_cast<long>(count));
    heldContext_ = context;
    return true;
}

size_t StillPicture::draw(Renderer& r, const std::vector<Node*>& kids, size_t first, size_t end, const Affine& world,
                          float opacity) {
    unsigned long frame = Director::getInstance()->getTotalFrames();
    look(kids, first, end, frame);
    // How many have looked the same long enough, and how many of those draw.
    size_t settled = 0, drawing = 0;
    for (; settled < seen_.size() && frame - seen_[settled].since + 1 >= kSettleFrames; ++settled)
        if (!drawsNothing(seen_[settled].node)) ++drawing;
    uint64_t context = contextOf(world, opacity);
    bool held = holds(r, context);
    // A picture of one child saves nothing where a point is a pixel (it
    // lands texel for pixel already); elsewhere it spares filtering it.
    // More settled children than the picture holds are worth a new one.
    Vec2 perPoint = r.pixelsPerPoint();
    size_t worth = perPoint.x == 1 && perPoint.y == 1 ? 2 : 1;
    if ((!held || settled > held_.size()) && drawing >= worth) held = make(r, settled, world, opacity, context);
    // Children still settling will be kept in a picture a few frames on.
    if (settled < seen_.size()) r.markUnsettled();
    drawn_ = held ? held_.size() : 0;
    if (!held) return first;
    r.drawFramePicture(*picture_);
    // Those drawn after the tree are handed over to it as usual.
    for (size_t i = first; i < first + drawn_; ++i)
        if (kids[i]->getGlobalZOrder() != 0) kids[i]->visit(r, world, opacity);
    return first + drawn_;
}

}  // namespace pe

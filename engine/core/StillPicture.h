// The picture a node keeps of its still children (Node::setStill): the
// children from an opaque one over the whole window onwards, drawn once into
// a target of the frame's pixels and copied onto the frame, without blending,
// in their place every frame while none of them changes.
//
// A child that changed is drawn as usual, with every child after it, until
// it has stayed the same for kSettleFrames frames; the picture is then made
// again to hold it. A picture that still matches what the children look like
// now is used at once, so a change that comes back (a blink) costs only the
// frames it lasts. Pixels stay those of drawing each child in turn: the
// first child replaces the frame whatever lay under it, so the picture holds
// exactly what the frame would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Ref.h"

namespace pe {

class Node;
class Renderer;
class Texture;

class StillPicture {
public:
    // Frames drawn with a changed child the same before the picture holds it again.
    static constexpr unsigned long kSettleFrames = 3;

    StillPicture();
    ~StillPicture();
    StillPicture(const StillPicture&) = delete;
    StillPicture& operator=(const StillPicture&) = delete;

    // Draws kids[first, end) from the picture as far as it holds them, kids[first]
    // being opaque over the window; returns the index of the first child it
    // did not draw (`first` when it drew none).
    size_t draw(Renderer& r, const std::vector<Node*>& kids, size_t first, size_t end, const Affine& world,
                float opacity);

    // How many children the last draw took from the picture (0: none).
    size_t drawnFromPicture() const { return drawn_; }

private:
    struct Seen {
        const Node* node;
        uint64_t state;
        unsigned long since;  // the frame from which it has looked so
    };
    // The children from kids[first] on that may be kept, as they look now.
    void look(const std::vector<Node*>& kids, size_t first, size_t end, unsigned long frame);
    bool holds(Renderer& r, uint64_t context) const;
    bool make(Renderer& r, size_t count, const Affine& world, float opacity, uint64_t context);

    std::vector<Seen> seen_;  // the run as last seen
    std::vector<Seen> held_;  // what the picture holds
    uint64_t heldContext_ = 0;
    size_t drawn_ = 0;
    RefPtr<Texture> picture_;
};

}  // namespace pe

// Bubbles a tap blows in the title's sky: at the finger a bubble swells
// with a bloop and bursts into a ring of droplets that fades.
//
// Drawn as adornments of the screen over everything but the gate: no node,
// box, touch target or dump sees them. Traced as {"ev":"bubble","x":X,"y":Y}
// for each one blown. With reduced motion the bubble and its burst stand
// still, each for its moment; the sound follows the sound-effects switch.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace pe {
class Node;
class Sprite;
}  // namespace pe

namespace bubbles {

inline constexpr float kSwellSeconds = 0.18f;
inline constexpr float kBurstSeconds = 0.3f;
inline constexpr int kMostAtOnce = 6;  // a drumming finger blows no more than these at a time

class SkyBubbles {
public:
    // `screen`: the node whose clock drives them and which they adorn.
    explicit SkyBubbles(pe::Node* screen);
    ~SkyBubbles();
    SkyBubbles(const SkyBubbles&) = delete;
    SkyBubbles& operator=(const SkyBubbles&) = delete;

    // Blows a bubble at `p` (the screen's points); false when kMostAtOnce are in the air.
    bool blow(pe::Vec2 p);
    int inTheAir() const { return static_cast<int>(live_.size()); }
    // The picture each bubble shows now (its bubble, then its burst).
    std::vector<const pe::Sprite*> showing() const;

private:
    struct Bubble {
        pe::Sprite* bubble;
        pe::Sprite* burst;
        float t = 0;
    };
    void advance(float dt);
    void place(Bubble& b);
    void drop(Bubble& b);

    pe::Node* screen_;
    std::string clockKey_;
    std::vector<Bubble> live_;
};

}  // namespace bubbles

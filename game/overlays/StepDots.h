// How far along an activity is, for a child who cannot read yet: a row of
// dots at the bottom of the tray, one a step, each filling with a small pop
// and its sound as its step is done.
//
// The dots are adornments of a node that photos leave out (the scene's
// navigation menu), drawn over the scene with a global z of their own: no
// node, box, touch target or dump sees them, and no photo shows them.
// Traced as {"ev":"steps","done":K,"of":N} when they show and each time K
// grows. With reduced motion a dot fills without its pop; the sound follows
// the sound-effects switch as every sound of the game's own does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace pe {
class Node;
class Sprite;
}  // namespace pe

namespace steps {

// Steps done, of how many.
struct Progress {
    int done = 0;
    int of = 0;
};

inline constexpr float kRowY = 56;        // the dots' middle, points above the window's bottom
inline constexpr float kPitch = 38;       // points from one dot's middle to the next
inline constexpr float kPopSeconds = 0.35f;

// The middles of `count` dots in a row centred on `centreX` at kRowY.
std::vector<pe::Vec2> dotPlaces(int count, float centreX);

class StepDots {
public:
    // `clock`: the node whose clock reads the progress each frame; `host`:
    // the node the dots adorn (its space is the window's); `centreX`: the
    // row's middle; `progress`: the steps done now.
    StepDots(pe::Node* clock, pe::Node* host, float centreX, std::function<Progress()> progress);
    ~StepDots();
    StepDots(const StepDots&) = delete;
    StepDots& operator=(const StepDots&) = delete;

    int filled() const { return filled_; }
    const std::vector<pe::Sprite*>& dots() const { return dots_; }

private:
    void advance(float dt);
    void fillTo(int done);
    void pop(float dt);

    pe::Node* clock_;
    pe::Node* host_;
    std::function<Progress()> progress_;
    std::vector<pe::Sprite*> dots_;
    std::string clockKey_;
    int filled_ = 0;
    int popping_ = -1;    // the dot popping now, or none
    float popT_ = 0;      // seconds into its pop
};

}  // namespace steps

// The hint bounce that says "press me": a tool being offered, or, once an
// activity is over, the button that leads on.
#pragma once

#include "engine/base/Types.h"

namespace pe {
class FiniteTimeAction;
class Node;
}  // namespace pe

namespace nudge {

// A 1 s hop of height 10 on the spot at `p`, repeated until stopped.
pe::FiniteTimeAction* hintBounce(pe::Vec2 p);
// After `delay`, `n` bounces at `home` until stopNudge.
void startNudge(pe::Node* n, pe::Vec2 home, float delay);
// Stops the bounce and puts `n` back at `home`.
void stopNudge(pe::Node* n, pe::Vec2 home);
// Whether `n` has a nudge waiting or bouncing.
bool isNudging(const pe::Node* n);

}  // namespace nudge

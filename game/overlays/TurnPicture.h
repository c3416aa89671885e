// A phone-sized window turned to landscape under a portrait scene shows the
// scene too small for a child's finger. Then a picture of a phone turning
// upright (no words) lies over the whole window and the game waits under it,
// paused, until the window is turned back. A window where the scene's
// smallest target still covers a fingertip (a tablet in landscape) plays on.
// Traced as {"ev":"turn","op":"show"|"gone"}; "turn": true in the dump's
// state while it shows.
#pragma once

#include "engine/base/Types.h"

namespace turning {

// The smallest thing a child touches in any scene, in design points: the
// strip's arrows are 75 across (the footer's tool buttons 150 x 80, menu
// items 100, strip cards 330).
inline constexpr float kSmallestChildTarget = 75;
// A fingertip, in window points (CSS pixels): 9 mm.
inline constexpr float kFingertip = 34;

// The window is wider than tall and the scene's smallest target covers less
// than a fingertip there.
bool tooSmallToPlay();
// The window changed or a scene came on it: the picture shows or goes.
void windowChanged();
bool showing();

}  // namespace turning

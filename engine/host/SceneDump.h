// The scene dump: the running scene as the replay trace shows it (the
// screen's class, its number, the screen's own state and every node).
#pragma once

#include "engine/host/Trace.h"

namespace pe {

// `scene`, `n` (the screen number given), `state` (from every StateReporter
// node, the screen's first) and `nodes`, depth first. During a transition: the
// incoming scene.
trace::Object describeRunningScene(int screenNumber);

}  // namespace pe

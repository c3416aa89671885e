// A screen that can describe its own state for a dump (the active tool, the
// chosen items, ...). The headless driver asks every node of the running
// scene that implements it, in scene-graph order: the screen first, then
// anything laid over it (a panel adds its own figures).
#pragma once

#include "engine/host/Trace.h"

namespace pe {

class StateReporter {
public:
    virtual ~StateReporter() = default;
    virtual void reportState(trace::Object& state) const = 0;
};

}  // namespace pe

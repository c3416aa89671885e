// A screen that can describe its own state for a dump (the active tool, the
// chosen items, ...). The headless driver looks for the first node of the
// running scene that implements it.
#pragma once

#include "engine/host/Trace.h"

namespace pe {

class StateReporter {
public:
    virtual ~StateReporter() = default;
    virtual void reportState(trace::Object& state) const = 0;
};

}  // namespace pe

#include "engine/host/Trace.h"

#include <cmath>

#include "engine/core/Director.h"

namespace pe::trace {

namespace {
Sink& sink() {
    static Sink s;
    return s;
}
}  // namespace

void setSink(Sink s) { sink() = std::move(s); }

bool enabled() { return static_cast<bool>(sink()); }

void emit(std::string_view ev, const Object& fields) {
    if (!enabled()) return;
    Object o = Object::object();
    // Milliseconds are enough and keep the trace readable.
    o["t"] = std::round(Director::getInstance()->getTotalTime() * 1000.0) / 1000.0;
    o["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) o[it.key()] = it.value();
    sink()(o);
}

}  // namespace pe::trace

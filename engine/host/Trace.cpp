#include "engine/host/Trace.h"

#include <cmath>

#include "engine/base/Utf8.h"
#include "engine/core/Director.h"

namespace pe::trace {

namespace {
Sink& sink() {
    static Sink s;
    return s;
}
// JSON is UTF-8 and its writer throws on anything else, while names and
// stored texts may carry any bytes: every string is made valid on the way in.
void makeTextValid(Object& value) {
    if (value.is_string()) {
        auto& text = value.get_ref<Object::string_t&>();
        if (!isValidUtf8(text)) text = validUtf8(text);
    } else if (value.is_structured()) {
        for (Object& item : value) makeTextValid(item);
    }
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
    makeTextValid(o);
    sink()(o);
}

}  // namespace pe::trace

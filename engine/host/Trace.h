// The event trace: a stream of JSON objects describing what the app does
// (scene changes, sounds, store writes, host requests, log lines). A driver
// installs a sink; with no sink, emitting costs one test.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pe::trace {

using Object = nlohmann::ordered_json;
using Sink = std::function<void(const Object&)>;

// Replaces the sink (an empty function removes it).
void setSink(Sink sink);
bool enabled();
// Writes {"t": game seconds, "ev": ev, ...fields}.
void emit(std::string_view ev, const Object& fields = Object::object());

}  // namespace pe::trace

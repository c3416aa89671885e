// Reading and answering the grown-ups' gate from a dump, as a grown-up would:
// the two factors from the state, the digit keys by their labels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/GameSession.h"

namespace game_test {

// The label of the gate's key for `digit`, if the gate shows its keys.
inline std::optional<Json> gateKey(const Json& dump, int digit) {
    for (const Json& n : dump["nodes"])
        if (n["kind"] == "label" && n.value("text", "") == std::to_string(digit)) return n;
    return std::nullopt;
}

// The answer a grown-up types: the product (`right`), or a wrong number of
// two digits; nullopt when no gate is open.
inline std::optional<int> gateAnswerNumber(const Json& dump, bool right) {
    const Json& gate = dump["state"]["gate"];
    if (!gate.is_object()) return std::nullopt;
    const int product = gate["a"].get<int>() * gate["b"].get<int>();
    return right ? product : product + 1;
}

// The keys to tap, in order, for that answer; empty when there is no gate.
inline std::vector<Json> gateAnswerKeys(const Json& dump, bool right) {
    std::vector<Json> keys;
    std::optional<int> number = gateAnswerNumber(dump, right);
    if (!number) return keys;
    for (char c : std::to_string(*number))
        if (std::optional<Json> key = gateKey(dump, c - '0')) keys.push_back(*key);
    return keys;
}

}  // namespace game_test

// Reading and answering the grown-ups' gate from a dump, as a grown-up would:
// the two factors from the state, the number buttons by their labels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/GameSession.h"

namespace game_test {

// The gate's answer labels (label nodes whose text is a number), in scene order.
inline std::vector<Json> gateAnswerLabels(const Json& dump) {
    std::vector<Json> out;
    for (const Json& n : dump["nodes"]) {
        if (n["kind"] != "label") continue;
        const std::string text = n.value("text", "");
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) out.push_back(n);
    }
    return out;
}

// The label of the right answer (`right`) or of the first wrong one.
inline std::optional<Json> gateAnswer(const Json& dump, bool right) {
    const Json& gate = dump["state"]["gate"];
    if (!gate.is_object()) return std::nullopt;
    const int product = gate["a"].get<int>() * gate["b"].get<int>();
    for (const Json& label : gateAnswerLabels(dump))
        if ((std::stoi(label["text"].get<std::string>()) == product) == right) return label;
    return std::nullopt;
}

}  // namespace game_test

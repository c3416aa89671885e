// Standard base64 (RFC 4648, with '=' padding).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

std::string encodeBase64(std::span<const uint8_t> bytes);
inline std::string encodeBase64(std::string_view text) {
    return encodeBase64(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
// Whitespace is ignored; nullopt on any other stray character or a bad length.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace pe

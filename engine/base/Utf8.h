// UTF-8 for text that leaves the program as text (the log, the trace's JSON,
// the store's XML), where a byte that is not UTF-8 would be refused or thrown on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pe {

// The well-formed UTF-8 sequence starting at s[i]: its code point and its
// length, or length 0 where none starts there (a stray continuation byte, a
// cut sequence, an overlong form, a surrogate, a value beyond U+10FFFF).
struct Utf8Char {
    char32_t codePoint = 0;
    size_t length = 0;
};
Utf8Char decodeUtf8At(std::string_view s, size_t i);

bool isValidUtf8(std::string_view s);

// `s` with each byte that starts no well-formed sequence replaced by U+FFFD;
// valid text comes back unchanged.
std::string validUtf8(std::string_view s);

}  // namespace pe

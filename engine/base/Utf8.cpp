/*
 * Decodes UTF-8 strictly, one sequence at a time. Checking and repair both walk the text with
 * decodeUtf8At, stepping by the length it returns and taking length 0 as the sign of a bad byte.
 */
#include "engine/base/Utf8.h"

#include <cstdint>

namespace pe {

Utf8Char decodeUtf8At(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // i must be below s.size(), as this read is not checked.
    unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > s.size()) return {};
    // Keeps the payload bits of the lead byte: length 3 gives 0x3F >> 2 = 0x0F.
    char32_t cp = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kLeastForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeastForLength[length] || cp > 0x10FFFF) return {};  // overlong, or beyond Unicode
    if (cp >= 0xD800 && cp <= 0xDFFF) return {};                   // surrogates
    return {cp, length};
}

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = decodeUtf8At(s, i).length;
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = decodeUtf8At(s, i).length;
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
            // Moving on by a single byte keeps a good sequence that starts right after the bad
            // one.
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace pe

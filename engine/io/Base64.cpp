/*
 * Converts between bytes and base64 text by regrouping bits: three bytes make four symbols of 6
 * bits. The encoder works a group at a time and pads the last one; the decoder shifts symbols into
 * a bit buffer and takes out a byte whenever 8 bits are there.
 */
#include "engine/io/Base64.h"

namespace pe {

std::string encodeBase64(std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 symbols.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One or two bytes remain; the absent ones count as zero bits and '=' fills the group. "Hi"
    // (0x48 0x69) gives the values 18, 6 and 36, so "SGk=".
    if (rest > 0) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (rest == 2) n |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    size_t symbols = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        int v = sextet(c);
        if (v < 0 || padding > 0) return std::nullopt;  // bad character, or data after padding
        // Bits already output drift off the top of the 32, which is harmless as at most 10 are
        // pending. For "SGk", 'G' makes 12 bits: 0x48 comes out and 4 stay; 'k' makes 10: 0x69
        // comes out and the last 2 are dropped.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        bitCount += 6;
        ++symbols;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xff));
        }
    }
    // Padding, when present, must complete the last group; unpadded text
    // cannot end one symbol into a group.
    if (padding > 2 || (padding > 0 && symbols % 4 != 0) || symbols % 4 == 1) return std::nullopt;
    // Empty or all-whitespace text gets here too and gives an empty vector, not nullopt.
    return out;
}

}  // namespace pe

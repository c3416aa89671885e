/*
 * Takes a PNG's size from fixed offsets in its first 24 bytes. The file overload reads just those
 * bytes and passes them to the span overload, which does all the checking.
 */
#include "engine/io/ImageInfo.h"

#include <array>
#include <cstring>
#include <fstream>

namespace pe {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t readBigEndian32(const uint8_t* p) {
    // Widened before shifting, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
    // The bytes 00 00 01 40 give 320.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

std::optional<Size> readPngSize(std::span<const uint8_t> bytes) {
    // Must come first: the fixed offsets below reach up to byte 23.
    if (bytes.size() < kPngHeaderBytes) return std::nullopt;
    if (std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) != 0) return std::nullopt;
    if (readBigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    uint32_t width = readBigEndian32(bytes.data() + 16);
    uint32_t height = readBigEndian32(bytes.data() + 20);
    // The PNG format limits both to 1 .. 2^31-1.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    // A float holds whole numbers exactly up to 16777216; larger sides are rounded.
    return Size{static_cast<float>(width), static_cast<float>(height)};
}

std::optional<Size> readPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<uint8_t, kPngHeaderBytes> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // A file shorter than the header ends here, before its zero-filled rest could be parsed.
    if (in.gcount() != static_cast<std::streamsize>(header.size())) return std::nullopt;
    return readPngSize(std::span<const uint8_t>(header));
}

}  // namespace pe

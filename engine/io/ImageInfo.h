// Image sizes read from file headers, without decoding and without a GPU,
// so that logic runs know the real boxes of their sprites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/base/Types.h"

namespace pe {

// The longest side of a picture the engine makes a texture of; a header
// asking for more is refused before anything is decoded.
constexpr uint32_t kMaxImageSide = 16384;

// What readPngSize needs: signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
constexpr size_t kPngHeaderBytes = 24;

// Pixel size from a PNG's IHDR chunk; nullopt when the file is missing, is
// not a PNG, or its header is damaged.
std::optional<Size> readPngSize(const std::filesystem::path& file);
// The same for PNG bytes in memory (e.g. a texture embedded in a particle file).
std::optional<Size> readPngSize(std::span<const uint8_t> bytes);

}  // namespace pe

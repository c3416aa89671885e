// Whole-file checks of the asset formats the engine reads. Each walks the
// file to its end as its decoder would (a PNG's chunks and its image data
// inflated to full size, a WAV's chunks, every MPEG audio frame, a font's
// tables) and says what is wrong, "" when nothing is; so a file cut short
// or garbled is named before a player meets it. No decoder library, no GPU.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pe {

// Signature, IHDR, every chunk whole with its CRC, IDAT inflating to exactly
// the rows the header asks for, IEND.
std::string pngProblem(std::span<const uint8_t> bytes);
// RIFF/WAVE chunks, a sound format chunk, a data chunk as long as it says.
std::string wavProblem(std::span<const uint8_t> bytes);
// An optional ID3v2 tag, then MPEG audio frames up to the end, the last one
// whole (an ID3v1 or APE tag may close the file).
std::string mp3Problem(std::span<const uint8_t> bytes);
// A TrueType/OpenType table directory whose tables all lie inside the file
// and match their checksums, with the tables a font cannot do without.
std::string fontProblem(std::span<const uint8_t> bytes);

}  // namespace pe

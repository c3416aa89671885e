/*
 * Checks PNG, WAV, MP3 and font bytes for damage without decoding them for use. Each check returns
 * an empty string when it finds nothing wrong, else a phrase describing the first problem it
 * meets. All four walk the format's own structure (chunks, frames or a table directory) and
 * compare every stated length with the bytes left before going on. PNG and fonts also carry
 * checksums, which are recomputed, and PNG image data is inflated to count its bytes. The walks
 * keep their offset within the data, since the unsigned subtractions would otherwise wrap.
 */
#include "engine/io/AssetFormats.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/io/ImageInfo.h"

namespace pe {

namespace {

using Bytes = std::span<const uint8_t>;

// The bytes are widened before the shift; a plain uint8_t would become a signed int, which 0x80 <<
// 24 does not fit. These readers check no bounds, so callers make sure the bytes are there.
uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t bigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t littleEndian32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint32_t littleEndian16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }

// False, not an overrun, when b ends before the magic would.
bool startsWith(Bytes b, std::string_view magic, size_t at = 0) {
    return b.size() >= at + magic.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

std::string tagText(const uint8_t* p) { return "'" + std::string(reinterpret_cast<const char*>(p), 4) + "'"; }

// ---- PNG ----

struct PngHeader {
    uint32_t width = 0, height = 0;
    unsigned bitDepth = 0, colorType = 0, interlace = 0;
};

// Bits per pixel for a valid colour type and bit depth, else 0.
unsigned pngBitsPerPixel(unsigned colorType, unsigned depth) {
    // PNG allows only certain depths for each colour type, so an RGB image of depth 4 gives 0.
    auto oneOf = [depth](std::initializer_list<unsigned> ok) { return std::find(ok.begin(), ok.end(), depth) != ok.end(); };
    switch (colorType) {
        case 0: return oneOf({1, 2, 4, 8, 16}) ? depth : 0;      // grey
        case 2: return oneOf({8, 16}) ? 3 * depth : 0;           // RGB
        case 3: return oneOf({1, 2, 4, 8}) ? depth : 0;          // palette
        case 4: return oneOf({8, 16}) ? 2 * depth : 0;           // grey and alpha
        case 6: return oneOf({8, 16}) ? 4 * depth : 0;           // RGBA
        default: return 0;
    }
}

// Bytes the inflated image data must hold: per row a filter byte and the
// row's pixels, over the seven passes of an interlaced image.
uint64_t pngRawSize(const PngHeader& h) {
    uint64_t bits = pngBitsPerPixel(h.colorType, h.bitDepth);
    // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, and 3 with
    // the filter byte. An empty pass has no rows and so no filter bytes either.
    auto passBytes = [&](uint64_t w, uint64_t rows) { return w == 0 || rows == 0 ? 0 : rows * (1 + (w * bits + 7) / 8); };
    if (h.interlace == 0) return passBytes(h.width, h.height);
    // The first pixel a pass covers and its steps across and down.
    struct Pass { uint32_t x0, y0, dx, dy; };
    static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        // Counts the columns x0, x0 + dx, ... that lie inside the image: for width 10 the second
        // pass has (10 - 4 + 7) / 8 = 1. A width of 4 or less gives it none, and the test in front
        // keeps the subtraction from wrapping.
        uint64_t w = h.width > p.x0 ? (h.width - p.x0 + p.dx - 1) / p.dx : 0;
        uint64_t rows = h.height > p.y0 ? (h.height - p.y0 + p.dy - 1) / p.dy : 0;
        total += passBytes(w, rows);
    }
    return total;
}

// Inflates the image data chunk by chunk, counting what comes out.
class PngDataCounter {
public:
    PngDataCounter() { ok_ = inflateInit(&zs_) == Z_OK; }
    ~PngDataCounter() {
        if (ok_) inflateEnd(&zs_);
    }
    // False when the stream is damaged or says more than `limit` bytes.
    bool feed(Bytes chunk, uint64_t limit) {
        // Once the stream has ended, a further chunk may only be empty. After a failure every
        // later call fails too.
        if (!ok_ || ended_) return ok_ && chunk.empty();
        zs_.next_in = const_cast<Bytef*>(chunk.data());
        zs_.avail_in = static_cast<uInt>(chunk.size());
        // The pixels are thrown away; the buffer is reused and only zlib's running total counts.
        uint8_t out[16384];
        while (zs_.avail_in > 0 && !ended_) {
            zs_.next_out = out;
            zs_.avail_out = sizeof out;
            int rc = inflate(&zs_, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) return ok_ = false;
            ended_ = rc == Z_STREAM_END;
            // Tested after every buffer, so a small file that inflates enormously is given up
            // within one buffer of the limit.
            if (zs_.total_out > limit) return ok_ = false;
            if (rc == Z_OK && zs_.avail_out != 0 && zs_.avail_in == 0) break;
        }
        return true;
    }
    bool ended() const { return ended_; }
    uint64_t produced() const { return zs_.total_out; }

private:
    z_stream zs_{};
    bool ok_ = false;
    bool ended_ = false;
};

}  // namespace

std::string pngProblem(Bytes b) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!startsWith(b, kSignature) || !readPngSize(b)) return "not a PNG image";
    PngHeader h;
    h.width = bigEndian32(&b[16]);
    h.height = bigEndian32(&b[20]);
    // Fields beyond the end read as 0 here. The size test below comes first in its condition, so
    // b[26] and b[27] are touched only when the whole header is there: 8 bytes of signature and 25
    // of IHDR chunk make 33.
    h.bitDepth = b.size() > 24 ? b[24] : 0;
    h.colorType = b.size() > 25 ? b[25] : 0;
    h.interlace = b.size() > 28 ? b[28] : 0;
    if (b.size() < 33 || pngBitsPerPixel(h.colorType, h.bitDepth) == 0 || b[26] != 0 || b[27] != 0 || h.interlace > 1)
        return "a PNG with a damaged header";
    // Comes before the data is inflated, so it also bounds the work that a header can ask for.
    if (h.width > kMaxImageSide || h.height > kMaxImageSide)
        return "a PNG too large for a texture (" + std::to_string(h.width) + " x " + std::to_string(h.height) + ")";
    const uint64_t expected = pngRawSize(h);

    PngDataCounter data;
    // The IDAT chunks must form one unbroken run: inData is set during it and dataDone after it,
    // so IDAT, tEXt, IDAT is refused.
    bool palette = false, inData = false, dataDone = false;
    // at is the start of a chunk, which takes 12 bytes besides its body: length, type and CRC.
    for (size_t at = 8;;) {
        if (b.size() - at < 12) return "a PNG cut short (no IEND)";
        uint32_t length = bigEndian32(&b[at]);
        const uint8_t* type = &b[at + 4];
        // Subtracting from the bytes left avoids a sum that could overflow; the test above has
        // made sure of the 12.
        if (length > 0x7fffffffu || b.size() - at - 12 < length)
            return "a PNG cut short (inside its " + tagText(type) + " chunk)";
        Bytes body = b.subspan(at + 8, length);
        // The CRC covers the type and the body, but not the length.
        uLong crc = crc32(crc32(0, type, 4), body.data(), static_cast<uInt>(body.size()));
        if (crc != bigEndian32(&b[at + 8 + length])) return "a PNG with a damaged " + tagText(type) + " chunk (CRC)";
        std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (name == "PLTE") palette = true;
        if (name == "IDAT") {
            if (dataDone) return "a PNG whose image data is split by other chunks";
            inData = true;
            if (!data.feed(body, expected)) return "a PNG with damaged image data";
        } else if (inData) {
            inData = false;
            dataDone = true;
        }
        // Bytes after IEND are not looked at.
        if (name == "IEND") break;
        at += 12 + length;
    }
    if (h.colorType == 3 && !palette) return "a PNG without its palette";
    if (!dataDone && !inData) return "a PNG without image data";
    // Too much data was already refused by feed(), so a wrong count here means too little.
    if (!data.ended() || data.produced() != expected) return "a PNG whose image data is cut short";
    return "";
}

// ---- WAV ----

std::string wavProblem(Bytes b) {
    // The WAVE test also proves that 12 bytes are there, where the walk over the chunks begins.
    if (!startsWith(b, "RIFF") || !startsWith(b, "WAVE", 8)) return "not a RIFF/WAVE file";
    bool format = false;
    for (size_t at = 12; b.size() - at >= 8;) {
        const uint8_t* id = &b[at];
        uint32_t length = littleEndian32(&b[at + 4]);
        size_t present = b.size() - at - 8;
        // The walk ends at the audio data; later chunks are not checked.
        if (startsWith(b, "data", at)) {
            if (!format) return "audio data before its format chunk";
            if (length == 0) return "no audio data";
            if (length > present)
                return "cut short (the audio data says " + std::to_string(length) + " bytes, " + std::to_string(present) +
                       " are there)";
            return "";
        }
        if (length > present) return "cut short (inside its " + tagText(id) + " chunk)";
        if (startsWith(b, "fmt ", at)) {
            // The chunk is known to lie within the data, so 16 bytes of it can be read if it
            // states that many. A shorter one leaves tag at 0, which is no known format.
            const uint8_t* f = &b[at + 8];
            uint32_t tag = length >= 16 ? littleEndian16(f) : 0;
            uint32_t channels = length >= 16 ? littleEndian16(f + 2) : 0;
            uint32_t rate = length >= 16 ? littleEndian32(f + 4) : 0;
            uint32_t bits = length >= 16 ? littleEndian16(f + 14) : 0;
            bool known = tag == 1 || tag == 3 || tag == 0xFFFE;  // PCM, float, extensible
            if (!known || channels == 0 || channels > 8 || rate == 0 || rate > 384000 || bits == 0 || bits > 64)
                return "a damaged sound format chunk";
            format = true;
        }
        at += 8 + length + (length & 1);  // chunks are padded to an even length
        // A last chunk of odd length may lack its padding byte, which puts at one past the end;
        // going on would wrap b.size() - at.
        if (at > b.size()) break;
    }
    return "no audio data";
}

// ---- MP3 ----

namespace {

// The length in bytes of the MPEG audio frame whose header is at p, 0 for a
// header that is not one, -1 for a free-format frame (no length in its header).
long mpegFrameLength(const uint8_t* p) {
    // A frame header starts with eleven set bits.
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0) return 0;
    unsigned version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    unsigned layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    unsigned bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    if (bitrateIndex == 0) return -1;
    static constexpr unsigned kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1, layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1, layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1, layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 and 2.5, layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 and 2.5, layers II, III
    };
    static constexpr unsigned kRates[4][3] = {{11025, 12000, 8000}, {}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    bool mpeg1 = version == 3;
    // Picks the row of kBitrates: MPEG 1 layer III (layer 1) gives 3 - 1 = 2, while the lower
    // versions share row 4 for layers II and III.
    unsigned table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    long bitrate = static_cast<long>(kBitrates[table][bitrateIndex]) * 1000;
    long rate = kRates[version][rateIndex];
    if (layer == 3) return (12 * bitrate / rate + padding) * 4;
    // The samples in a frame divided by 8: 1152 give 144, and the 576 of layer III in MPEG 2 and
    // 2.5 give 72. At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 rounds down to 417, or 418
    // with padding.
    long perFrame = (layer == 1 && !mpeg1) ? 72 : 144;
    return perFrame * bitrate / rate + padding;
}

}  // namespace

std::string mp3Problem(Bytes b) {
    size_t at = 0;
    // A leading tag is skipped by its stated size: size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257,
    // so the audio starts at byte 267.
    if (startsWith(b, "ID3")) {
        if (b.size() < 10) return "truncated ID3 tag";
        // The tag's size is four 7-bit bytes after the 10-byte header (and a
        // footer of 10 more when its flag says so).
        at = 10 + ((size_t(b[6] & 0x7f) << 21) | (size_t(b[7] & 0x7f) << 14) | (size_t(b[8] & 0x7f) << 7) | (b[9] & 0x7f));
        if (b[5] & 0x10) at += 10;
        if (at > b.size()) return "truncated ID3 tag";
    }
    if (b.size() - at < 4 || mpegFrameLength(&b[at]) == 0) return "no MP3 audio frame";
    // Goes from header to header, and each frame must end exactly where the next one or a closing
    // tag begins. Lengths of 0 and below return first, so at moves forward on every turn.
    for (size_t frame = 0; at < b.size(); ++frame) {
        size_t left = b.size() - at;
        // "TAG" counts only with exactly 128 bytes left, the fixed size of that tag; the other two
        // end the walk wherever a frame would start.
        if ((left == 128 && startsWith(b, "TAG", at)) || startsWith(b, "APETAGEX", at) || startsWith(b, "LYRICS", at))
            return "";  // a closing tag
        if (left < 4) return "a cut MP3 (it ends inside a frame header)";
        long length = mpegFrameLength(&b[at]);
        if (length < 0) return "";  // free format: frame lengths are not in the headers
        if (length == 0)
            return "a damaged MP3 (no audio frame at byte " + std::to_string(at) + ", after " + std::to_string(frame) +
                   " frames)";
        if (static_cast<size_t>(length) > left)
            return "a cut MP3 (its last frame needs " + std::to_string(length) + " bytes, " + std::to_string(left) +
                   " are there)";
        at += static_cast<size_t>(length);
    }
    return "";
}

// ---- fonts ----

namespace {

// The sum of the table's big-endian 32-bit words, zero-padded to a whole
// word; the 'head' table counts its checkSumAdjustment (bytes 8..11) as zero.
uint32_t tableChecksum(Bytes table, bool isHead) {
    // The sum is meant to wrap at 32 bits.
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        // Zeroed for each word, so a table of 6 bytes ends with the word made of bytes 4 and 5 and
        // two zeros.
        std::array<uint8_t, 4> word{};
        std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(i), std::min<size_t>(4, table.size() - i), word.begin());
        if (isHead && i == 8) word = {};
        sum += bigEndian32(word.data());
    }
    return sum;
}

}  // namespace

std::string fontProblem(Bytes b) {
    // The length is given because the signature contains zero bytes, which would end a plain C
    // string.
    bool trueType = startsWith(b, std::string_view("\0\1\0\0", 4)) || startsWith(b, "true");
    bool cff = startsWith(b, "OTTO");
    if ((!trueType && !cff) || b.size() < 12) return "not a TrueType/OpenType font";
    size_t tables = bigEndian16(&b[4]);
    // The directory has a 12-byte header and 16 bytes a table, so 10 tables need 172 bytes.
    if (tables == 0 || b.size() < 12 + 16 * tables) return "a font cut short (inside its table directory)";
    std::vector<std::string> present;
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* record = &b[12 + 16 * i];
        std::string tag = tagText(record);
        uint32_t offset = bigEndian32(record + 8), length = bigEndian32(record + 12);
        // The offset is tested first, so that the subtraction after it cannot wrap.
        if (offset > b.size() || length > b.size() - offset) return "a font cut short (its " + tag + " table)";
        bool isHead = std::memcmp(record, "head", 4) == 0;
        if (tableChecksum(b.subspan(offset, length), isHead) != bigEndian32(record + 4))
            return "a garbled font (its " + tag + " table does not match its checksum)";
        // Kept without the quotes that tagText adds, for the lookups below.
        present.emplace_back(reinterpret_cast<const char*>(record), 4);
    }
    auto has = [&](std::string_view tag) { return std::find(present.begin(), present.end(), tag) != present.end(); };
    for (std::string_view needed : {"cmap", "head", "hhea", "hmtx", "maxp"})
        if (!has(needed)) return "a font without its '" + std::string(needed) + "' table";
    // The signature decides which outlines are needed: glyf with its index loca for TrueType, "CFF
    // " for OTTO.
    if (trueType ? !(has("glyf") && has("loca")) : !has("CFF ")) return "a font without its glyph outlines";
    return "";
}

}  // namespace pe

// See png_chunks.h.
#include "png_chunks.h"

namespace {

// Table-driven CRC: the table is filled once by the lambda that initialises `ready`, and C++ runs
// that initialisation only once even if several threads call in. Entry n is byte n after eight
// shift-and-xor steps, with bits taken least significant first.
std::uint32_t Crc32(const std::string &bytes) {
    static std::uint32_t table[256];
    static const bool ready = [] {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return true;
    }();
    (void)ready;
    // The register starts at all ones and is inverted at the end. Each byte is folded in through
    // the table entry chosen by the low eight bits of the register.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Most significant byte first. Each char conversion keeps only the low eight bits of its shifted
// value.
std::string BigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The casts to unsigned char stop sign extension of bytes above 0x7F. The caller must ensure that
// bytes at `at` through `at + 3` exist.
std::uint32_t ReadBigEndian(const std::string &bytes, std::size_t at) {
    return std::uint32_t((unsigned char)bytes[at]) << 24 | std::uint32_t((unsigned char)bytes[at + 1]) << 16 |
           std::uint32_t((unsigned char)bytes[at + 2]) << 8 | std::uint32_t((unsigned char)bytes[at + 3]);
}

}  // namespace

const std::string &PngSignature() {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    return signature;
}

std::vector<PngChunk> ReadPngChunks(const std::string &bytes) {
    std::vector<PngChunk> chunks;
    // A string shorter than eight bytes compares unequal here, so it gives an empty vector. A file
    // holding only the signature also gives an empty vector, the same result as a bad one.
    if (bytes.compare(0, 8, PngSignature()) != 0) return {};
    for (std::size_t at = 8; at < bytes.size();) {
        // Every chunk needs 12 bytes besides its data: 4 for the length, 4 for the type and 4 for
        // the CRC. CRCs are not checked here.
        if (bytes.size() - at < 12) return {};
        const std::uint32_t length = ReadBigEndian(bytes, at);
        // The length is compared against what remains instead of adding it to `at`, so a huge
        // forged length cannot overflow. For example, a 13-byte IHDR needs 25 bytes from `at`.
        if (bytes.size() - at - 12 < length) return {};
        chunks.push_back(PngChunk{bytes.substr(at + 4, 4), bytes.substr(at + 8, length)});
        at += 12 + std::size_t(length);
    }
    return chunks;
}

std::string ChunkBytes(const PngChunk &chunk, std::uint32_t declaredLength, bool damageCrc) {
    // The CRC covers the type and data but not the length, so a chunk written with a false
    // declared length still carries a matching CRC.
    const std::string typed = chunk.type + chunk.data;
    // Flipping the lowest bit is enough to make the CRC wrong.
    return BigEndian(declaredLength) + typed + BigEndian(Crc32(typed) ^ (damageCrc ? 1u : 0u));
}

std::string ChunkBytes(const PngChunk &chunk) {
    // The true length, with the default matching CRC.
    return ChunkBytes(chunk, std::uint32_t(chunk.data.size()));
}

std::string PngBytes(const std::vector<PngChunk> &chunks) {
    std::string bytes = PngSignature();
    for (const PngChunk &c : chunks) bytes += ChunkBytes(c);
    return bytes;
}

int FindChunk(const std::vector<PngChunk> &chunks, const std::string &type) {
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == type) return int(i);
    return -1;
}

std::string IhdrData(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType) {
    // Thirteen bytes: 4 for the width, 4 for the height, 1 for the depth, 1 for the colour type,
    // then three zero bytes for compression, filter and interlace. Only the low byte of `bitDepth`
    // and `colorType` is kept.
    return BigEndian(width) + BigEndian(height) + char(bitDepth) + char(colorType) + std::string(3, '\0');
}

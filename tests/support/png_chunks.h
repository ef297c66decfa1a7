// png_chunks.h - byte surgery on PNG files: a file as its list of chunks,
// and chunks written back with their true length and CRC or with forged ones.
//
//     std::vector<PngChunk> chunks = ReadPngChunks(ReadFile(path));
//     chunks.insert(chunks.begin() + 1, PngChunk{"tEXt", "Comment\0hi"});
//     const std::string bytes = PngBytes(chunks);            // honest
//     const std::string forged = PngSignature() + ChunkBytes(chunks[0]) +
//                                ChunkBytes(big, 1700000000u);  // lies about its length
#ifndef ZEK_TEST_PNG_CHUNKS_H
#define ZEK_TEST_PNG_CHUNKS_H

#include <cstdint>
#include <string>
#include <vector>

struct PngChunk {
    std::string type;  // four letters
    std::string data;
};

// The chunks after the signature; empty if `bytes` is not a whole PNG.
std::vector<PngChunk> ReadPngChunks(const std::string &bytes);

const std::string &PngSignature();
// Length, type, data and CRC. `declaredLength` replaces the true length;
// `damageCrc` writes a CRC that does not match.
std::string ChunkBytes(const PngChunk &chunk);
std::string ChunkBytes(const PngChunk &chunk, std::uint32_t declaredLength, bool damageCrc = false);
// The signature and every chunk, honestly.
std::string PngBytes(const std::vector<PngChunk> &chunks);

// The index of the first chunk of `type`, or -1.
int FindChunk(const std::vector<PngChunk> &chunks, const std::string &type);

// IHDR data: width, height, bit depth, colour type, no interlacing.
std::string IhdrData(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType);

#endif

// PNG files made to hurt the loader: ancillary chunks that declare 1.7 GB,
// headers that promise far more pixels than the file holds or than the
// loader takes, trouble after the pixel data (no end chunk, damaged chunks,
// junk) and pixel data cut short. Files are real, written on the fly and cut
// or forged chunk by chunk; LoadImage's heap use on its thread is measured on
// each (see alloc_meter.h) and must stay small whatever the file says.
#include "alloc_meter.h"
#include "color_compare.h"
#include "files.h"
#include "log_capture.h"
#include "platform.h"
#include "png_chunks.h"
#include "png_files.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Far above what decoding a small file needs (libpng's and zlib's state,
// about 50 KB), far below what any of these files asks for.
constexpr std::size_t kSmallHeap = 1 << 20;
constexpr std::uint32_t kHugeLength = 1700000000u;
constexpr int kSide = 32;

Color PatternAt(int x, int y) {
    return Rgba(x * 8, y * 8, (x * y * 7) & 255, 255 - x - y);
}

// A 32 x 32 RGBA file whose pixels all differ, so its pixel data is real.
std::vector<PngChunk> PatternChunks(const ScratchDir &dir) {
    std::vector<unsigned char> samples;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Color c = PatternAt(x, y);
            samples.insert(samples.end(), {c.r, c.g, c.b, c.a});
        }
    const std::string path = dir.File("pattern-source.png");
    if (!WritePng(path, PNG_COLOR_TYPE_RGB_ALPHA, kSide, kSide, samples)) return {};
    return ReadPngChunks(ReadFile(path));
}

std::string Write(const ScratchDir &dir, const std::string &name, const std::string &bytes) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Loaded {
    Image image;
    std::vector<std::string> warnings;
    std::string log;
    AllocationCounts heap;
};

Loaded Load(const std::string &path) {
    Loaded loaded;
    LogCapture log;
    StartAllocationMeter(MeteredThreads::kCaller);
    loaded.image = LoadImage(path.c_str());
    loaded.heap = StopAllocationMeter();
    loaded.warnings = log.Matching("WARNING");
    loaded.log = log.All();
    return loaded;
}

void ExpectSmallHeap(const Loaded &l) {
    ASSERT_TRUE(AllocationMeterAvailable());
    ASSERT_GT(l.heap.requests(), 0u) << "the meter sees the loader's allocations";
    EXPECT_LT(l.heap.largest, kSmallHeap) << "largest single allocation";
    EXPECT_LT(l.heap.mostHeld, kSmallHeap) << "most held at once";
}

void ExpectPattern(const Loaded &l) {
    ASSERT_NE(l.image.data, nullptr) << l.log;
    EXPECT_TRUE(l.warnings.empty()) << l.log;
    ASSERT_EQ(l.image.width, kSide);
    ASSERT_EQ(l.image.height, kSide);
    EXPECT_EQ(l.image.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) wrong += GetImageColor(l.image, x, y) != PatternAt(x, y);
    EXPECT_EQ(wrong, 0) << "pixels that differ from the file's";
}

void ExpectRefused(const Loaded &l, const std::string &path) {
    EXPECT_EQ(l.image.data, nullptr);
    EXPECT_EQ(l.image.width, 0);
    ASSERT_EQ(l.warnings.size(), 1u) << l.log;
    EXPECT_NE(l.warnings[0].find("\"" + path + "\""), std::string::npos) << l.warnings[0];
}

// ------------------------------------------- ancillary chunks that lie big

struct HugeChunkCase {
    const char *name;
    const char *type;
    bool afterPixels;  // between the last IDAT and IEND
};

void PrintTo(const HugeChunkCase &c, std::ostream *os) { *os << c.name; }

const HugeChunkCase kHugeChunks[] = {
    {"text_before", "tEXt", false},  {"compressed_text_before", "zTXt", false},
    {"intl_text_before", "iTXt", false}, {"icc_profile_before", "iCCP", false},
    {"exif_before", "eXIf", false},  {"suggested_palette_before", "sPLT", false},
    {"private_before", "prVt", false}, {"text_after", "tEXt", true},
    {"icc_profile_after", "iCCP", true}, {"private_after", "prVt", true},
};

class HugeChunk : public ::testing::TestWithParam<HugeChunkCase> {};

// The chunk declares 1.7 GB and holds 200 bytes: the file is about 1 KB.
TEST_P(HugeChunk, AllocatesNothingLarge) {
    const HugeChunkCase c = GetParam();
    const ScratchDir dir("png-limits");
    const std::vector<PngChunk> chunks = PatternChunks(dir);
    const int idat = FindChunk(chunks, "IDAT");
    ASSERT_GT(idat, 0);
    const PngChunk liar{c.type, std::string("Comment\0", 8) + std::string(200, 'x')};
    std::string bytes = PngSignature();
    for (int i = 0; i < int(chunks.size()); ++i) {
        if (i == idat && !c.afterPixels) bytes += ChunkBytes(liar, kHugeLength);
        bytes += ChunkBytes(chunks[i]);
        if (i == idat && c.afterPixels) bytes += ChunkBytes(liar, kHugeLength);
    }
    const std::string path = Write(dir, "huge.png", bytes);

    const Loaded l = Load(path);
    ExpectSmallHeap(l);
    if (c.afterPixels) {
        ExpectPattern(l);  // the pixels are whole before the lie
    } else if (!l.image.data) {
        ExpectRefused(l, path);
    }
    UnloadImage(l.image);
}

INSTANTIATE_TEST_SUITE_P(Types, HugeChunk, ::testing::ValuesIn(kHugeChunks),
                         [](const ::testing::TestParamInfo<HugeChunkCase> &info) {
                             return std::string(info.param.name);
                         });

// ------------------------------------------------ headers that promise much

struct PromiseCase {
    const char *name;
    std::uint32_t width, height;
    int colorType;  // of the forged header; PALETTE: an honest palette file
};

void PrintTo(const PromiseCase &c, std::ostream *os) { *os << c.name; }

const PromiseCase kPromises[] = {
    // Past the 16384-pixel side the loader takes.
    {"side_past_the_limit", 16385, 1, PNG_COLOR_TYPE_RGB_ALPHA},
    // 1 GiB of RGBA in a file of 1 KB.
    {"gigabyte_in_1_KB", 16384, 16384, PNG_COLOR_TYPE_RGB_ALPHA},
    // 64 MiB, the most the loader decodes, but deflate cannot make that
    // from 1 KB: refused before the allocation, not after it.
    {"64_MiB_in_1_KB", 4096, 4096, PNG_COLOR_TYPE_RGB_ALPHA},
    // A real file of about 65 KB: 8192 x 8192 palette indices (64 MiB
    // stored) that would decode to 256 MiB of RGBA.
    {"256_MiB_from_a_real_palette_file", 8192, 8192, PNG_COLOR_TYPE_PALETTE},
};

class PromisedSize : public ::testing::TestWithParam<PromiseCase> {};

TEST_P(PromisedSize, IsRefusedBeforeAnythingLargeIsAllocated) {
    const PromiseCase c = GetParam();
    const ScratchDir dir("png-limits");
    std::string path;
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        path = dir.File("palette.png");
        ASSERT_TRUE(WritePng(path, PNG_COLOR_TYPE_PALETTE, int(c.width), int(c.height),
                             std::vector<unsigned char>(std::size_t(c.width) * c.height, 0),
                             {{10, 20, 30}}, {128}));
    } else {
        std::vector<PngChunk> chunks = PatternChunks(dir);
        ASSERT_EQ(FindChunk(chunks, "IHDR"), 0);
        chunks[0].data = IhdrData(c.width, c.height, 8, c.colorType);
        path = Write(dir, "promise.png", PngBytes(chunks));
    }
    const Loaded l = Load(path);
    ExpectSmallHeap(l);
    ExpectRefused(l, path);
    UnloadImage(l.image);
}

INSTANTIATE_TEST_SUITE_P(Headers, PromisedSize, ::testing::ValuesIn(kPromises),
                         [](const ::testing::TestParamInfo<PromiseCase> &info) {
                             return std::string(info.param.name);
                         });

// ------------------------------------------- after the pixels, and within

// A file as the pattern's chunks up to and including its last IDAT, then
// `tail` instead of what followed.
std::string PixelsThen(const std::vector<PngChunk> &chunks, const std::string &tail) {
    std::string bytes = PngSignature();
    for (const PngChunk &c : chunks) {
        if (c.type == "IEND") break;
        bytes += ChunkBytes(c);
    }
    return bytes + tail;
}

struct TailCase {
    const char *name;
    std::string (*tail)();
};

void PrintTo(const TailCase &c, std::ostream *os) { *os << c.name; }

const TailCase kTails[] = {
    {"no_end_chunk", [] { return std::string(); }},
    {"text_with_a_bad_crc", [] { return ChunkBytes(PngChunk{"tEXt", std::string("Comment\0hi", 10)}, 10, true) +
                                        ChunkBytes(PngChunk{"IEND", ""}); }},
    {"text_cut_short", [] { return ChunkBytes(PngChunk{"tEXt", std::string("Comment\0hi", 10)}, 4000); }},
    {"junk", [] { return std::string("\x01\x02\x03 not a chunk at all, not even close \xff\xfe", 42); }},
    {"half_an_end_chunk", [] { return ChunkBytes(PngChunk{"IEND", ""}).substr(0, 6); }},
};

class AfterThePixels : public ::testing::TestWithParam<TailCase> {};

// The file ends with the last byte of the pixel data: the IDAT chunk's CRC
// and everything after it are missing.
TEST(EndOfThePixels, AFileCutJustAfterThemLoads) {
    const ScratchDir dir("png-limits");
    const std::vector<PngChunk> chunks = PatternChunks(dir);
    ASSERT_GT(FindChunk(chunks, "IDAT"), 0);
    const std::string whole = PixelsThen(chunks, "");
    const std::string path = Write(dir, "no-crc.png", whole.substr(0, whole.size() - 4));
    const Loaded l = Load(path);
    ExpectPattern(l);
    ExpectSmallHeap(l);
    UnloadImage(l.image);
}

TEST_P(AfterThePixels, TroubleDoesNotStopTheLoad) {
    const ScratchDir dir("png-limits");
    const std::vector<PngChunk> chunks = PatternChunks(dir);
    ASSERT_GT(FindChunk(chunks, "IDAT"), 0);
    const std::string path = Write(dir, "tail.png", PixelsThen(chunks, GetParam().tail()));
    const Loaded l = Load(path);
    ExpectPattern(l);
    ExpectSmallHeap(l);
    UnloadImage(l.image);
}

INSTANTIATE_TEST_SUITE_P(Tails, AfterThePixels, ::testing::ValuesIn(kTails),
                         [](const ::testing::TestParamInfo<TailCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CutPixelData, FailsWithAWarning) {
    const ScratchDir dir("png-limits");
    const std::vector<PngChunk> chunks = PatternChunks(dir);
    const int idat = FindChunk(chunks, "IDAT");
    ASSERT_GT(idat, 0);
    ASSERT_EQ(FindChunk(chunks, "IDAT"), int(chunks.size()) - 2) << "one IDAT, then IEND";
    const PngChunk &pixels = chunks[idat];
    ASSERT_GT(pixels.data.size(), 500u);
    std::vector<PngChunk> half(chunks.begin(), chunks.begin() + idat);
    const std::string head = PngBytes(half);

    // The file ends in the middle of the IDAT data; or the IDAT is whole as
    // a chunk but holds only the first half of the compressed stream.
    const std::string cutFile = head + ChunkBytes(pixels).substr(0, 8 + pixels.data.size() / 2);
    half.push_back(PngChunk{"IDAT", pixels.data.substr(0, pixels.data.size() / 2)});
    half.push_back(PngChunk{"IEND", ""});
    for (const std::string &bytes : {cutFile, PngBytes(half)}) {
        const std::string path = Write(dir, "cut.png", bytes);
        const Loaded l = Load(path);
        ExpectRefused(l, path);
        ExpectSmallHeap(l);
        UnloadImage(l.image);
    }
}

TEST(BigAncillaryChunks, InAValidFileAreSkippedUnread) {
    const ScratchDir dir("png-limits");
    std::vector<PngChunk> chunks = PatternChunks(dir);
    const int idat = FindChunk(chunks, "IDAT");
    ASSERT_GT(idat, 0);
    const std::string mb(1 << 20, 'z');
    const std::vector<PngChunk> before = {
        {"tEXt", std::string("Comment\0", 8) + mb + mb + mb},
        {"iTXt", std::string("Title\0\0\0\0\0", 10) + mb},
        {"eXIf", std::string("MM\0*", 4) + mb},
        {"prVt", mb},
    };
    chunks.insert(chunks.begin() + idat, before.begin(), before.end());
    chunks.insert(chunks.end() - 1, PngChunk{"tEXt", std::string("After\0", 6) + mb + mb});
    const std::string path = Write(dir, "big-chunks.png", PngBytes(chunks));
    ASSERT_GT(FileSize(path), 8ll << 20);

    const Loaded l = Load(path);
    ExpectPattern(l);
    ExpectSmallHeap(l);
    UnloadImage(l.image);
}

}  // namespace

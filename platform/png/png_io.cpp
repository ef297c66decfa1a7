// PNG file input and output through libpng's simplified-free classic API.
//
// libpng reports errors by longjmp; each function keeps every object that must
// be released across the jump in volatile-safe storage declared before setjmp.
#include "png_io.h"

#include "input_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

void SetWhy(char *why, std::size_t whySize, const char *text) {
    if (why && whySize) std::snprintf(why, whySize, "%s", text);
}

struct ErrorSink {
    char message[128];
};

void OnPngError(png_structp png, png_const_charp message) {
    auto *sink = static_cast<ErrorSink *>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// What the reader accepts; every image the demo, its tools and its tests
// read lies far inside. A side beyond 16384 pixels or more than 64 MiB of
// decoded pixels (4096 x 4096 RGBA) is refused before anything is allocated.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::size_t kMaxPixelBytes = std::size_t(64) << 20;
// Only IHDR, PLTE, tRNS, IDAT and IEND are read; the largest of them that
// libpng keeps is a palette (768 bytes). Everything else is skipped unread.
constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;
constexpr png_uint_32 kMaxKeptChunks = 16;
// Deflate cannot expand its input more than 1032 times (one 258-byte match
// per 2 bits), so the pixel data a header announces must fit in a file of
// at least 1/1032 of its size.
constexpr unsigned long long kDeflateMaxRatio = 1032;

void ApplyReadLimits(png_structp png) {
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxKeptChunks);
    // Text, ICC profiles, EXIF, suggested palettes, gamma and the rest, and
    // every chunk libpng does not know: skipped, never stored.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

// The fewest bytes the file's pixel data can inflate to, at its own depth
// (filter bytes and interlacing only add). The sides are within kMaxSide
// here, so nothing overflows.
unsigned long long StoredBytesAtLeast(png_uint_32 width, png_uint_32 height, int channels, int bitDepth) {
    const unsigned long long rowBits = (unsigned long long)width * unsigned(channels) * unsigned(bitDepth);
    return (rowBits + 7) / 8 * height;
}

// Whether libpng has handed out the last row (of the last pass).
bool AllRowsRead(png_structp png, png_uint_32 height, bool interlaced) {
    if (interlaced) return png_get_current_pass_number(png) >= 7;
    return png_get_current_row_number(png) >= height;
}

}  // namespace

bool DecodePngFile(const char *path, DecodedPng &out, char *why, std::size_t whySize) {
    out = DecodedPng{};
    long long fileSize = 0;
    const int fd = OpenInputFile(path, fileSize, why, whySize);
    if (fd < 0) return false;
    FILE *file = fdopen(fd, "rb");
    if (!file) {
        SetWhy(why, whySize, std::strerror(errno));
        close(fd);
        return false;
    }
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(file);
        SetWhy(why, whySize, "not a PNG file");
        return false;
    }

    ErrorSink sink{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    unsigned char *volatile pixels = nullptr;
    png_bytep *volatile rows = nullptr;
    volatile png_uint_32 height = 0;
    volatile bool interlaced = false;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        SetWhy(why, whySize, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        // What goes wrong after the last row (a damaged chunk after the
        // pixels, a missing end chunk) costs nothing we use.
        const bool complete = pixels && AllRowsRead(png, height, interlaced);
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        if (complete) {
            out.pixels = pixels;
            return true;
        }
        std::free(pixels);
        out = DecodedPng{};
        SetWhy(why, whySize, sink.message[0] ? sink.message : "corrupt PNG data");
        return false;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    ApplyReadLimits(png);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (StoredBytesAtLeast(width, height, png_get_channels(png, info), bitDepth) / kDeflateMaxRatio >
        (unsigned long long)fileSize)
        png_error(png, "its header promises more pixels than the file can hold");
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        rowBytes != std::size_t(width) * channels) {
        png_error(png, "unsupported PNG dimensions or layout");
    }
    if (rowBytes * height > kMaxPixelBytes) png_error(png, "image too large (more than 64 MiB of pixels)");
    out.width = int(width);
    out.height = int(height);
    out.channels = channels;
    pixels = static_cast<unsigned char *>(std::malloc(rowBytes * height));
    rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * height));
    if (!pixels || !rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + y * rowBytes;
    png_read_image(png, rows);
    // Nothing after the pixels is used, so the rest of the file is not read.

    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    out.pixels = pixels;
    return true;
}

namespace {

// libpng's output to a descriptor: every byte written, or the write's errno
// kept for the message and the encoding abandoned.
struct DescriptorSink {
    int fd;
    int error;
};

void WriteToDescriptor(png_structp png, png_bytep data, png_size_t length) {
    auto *sink = static_cast<DescriptorSink *>(png_get_io_ptr(png));
    while (length > 0) {
        const ssize_t n = write(sink->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->error = n < 0 ? errno : EIO;
            png_error(png, std::strerror(sink->error));
        }
        data += n;
        length -= std::size_t(n);
    }
}

void FlushNothing(png_structp) {}  // nothing is buffered on our side

}  // namespace

bool EncodePngToDescriptor(int fd, const unsigned char *pixels, int width, int height,
                           int channels, char *why, std::size_t whySize) {
    static const int kColorTypes[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                       PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4) {
        SetWhy(why, whySize, "nothing to write");
        return false;
    }
    ErrorSink sink{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        SetWhy(why, whySize, "out of memory");
        return false;
    }
    DescriptorSink output{fd, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        SetWhy(why, whySize, sink.message[0] ? sink.message : "write failed");
        return false;
    }
    png_set_write_fn(png, &output, WriteToDescriptor, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, kColorTypes[channels],
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = std::size_t(width) * channels;
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + y * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodePngFile(const char *path, const unsigned char *pixels, int width, int height,
                   int channels, char *why, std::size_t whySize) {
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4) {
        SetWhy(why, whySize, "nothing to write");
        return false;
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        SetWhy(why, whySize, std::strerror(errno));
        return false;
    }
    bool ok = EncodePngToDescriptor(fd, pixels, width, height, channels, why, whySize);
    if (close(fd) != 0 && ok) {
        SetWhy(why, whySize, std::strerror(errno));
        ok = false;
    }
    return ok;
}

}  // namespace platform

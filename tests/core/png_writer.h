// png_writer.h - writes small PNG files of any colour type for tests.
//
// The platform's own PNG writer only makes grey, grey+alpha, RGB and RGBA;
// tests of the reader also need palette images (with and without a tRNS
// chunk), so this goes straight to libpng.
//
//     WritePng(path, PNG_COLOR_TYPE_PALETTE, 2, 2, {2, 1, 0, 1}, palette, alphas);
#ifndef ZEK_TEST_PNG_WRITER_H
#define ZEK_TEST_PNG_WRITER_H

#include <png.h>

#include <cstdio>
#include <vector>

struct PaletteEntry {
    unsigned char r, g, b;
};

// `samples` holds the rows top to bottom, one byte per sample (8-bit depth).
// Returns false if the file could not be written.
inline bool WritePng(const char *path, int colorType, int width, int height,
                     const std::vector<unsigned char> &samples,
                     const std::vector<PaletteEntry> &palette = {},
                     const std::vector<unsigned char> &paletteAlpha = {}) {
    std::FILE *file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    for (const PaletteEntry &e : palette) entries.push_back(png_color{e.r, e.g, e.b});
    if (!entries.empty()) png_set_PLTE(png, info, entries.data(), int(entries.size()));
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, samples.data() + std::size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

#endif

// See png_files.h.
#include "png_files.h"

#include "png_io.h"

#include <cstdio>
#include <cstdlib>

bool WritePng(const std::string &path, int colorType, int width, int height,
              const std::vector<unsigned char> &samples, const std::vector<PaletteEntry> &palette,
              const std::vector<unsigned char> &paletteAlpha) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // No error or warning callbacks are given, so libpng reports failure by jumping back to the
    // setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // When libpng fails later, the setjmp returns nonzero, and the structs are freed and the file
    // closed here.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // The bit depth is always 8, so `samples` holds one byte per sample.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    for (const PaletteEntry &e : palette) entries.push_back(png_color{e.r, e.g, e.b});
    if (!entries.empty()) png_set_PLTE(png, info, entries.data(), int(entries.size()));
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // The row stride comes from libpng after the header is written, so `samples` must hold `height
    // * rowBytes` bytes. For example, a 3-wide RGBA image has a stride of 12, and a 2x2 palette
    // image has 2 per row and 4 in all.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, samples.data() + std::size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered write errors can first show up at fclose, so its result decides success.
    return std::fclose(file) == 0;
}

Color Picture::Pixel(int x, int y) const {
    const unsigned char *p = at(x, y);
    const unsigned char a = (unsigned char)alpha(x, y);
    // Alpha comes from alpha(), which gives 255 when the channel count is odd (grey or RGB).
    return channels >= 3 ? Color{p[0], p[1], p[2], a} : Color{p[0], p[0], p[0], a};
}

Image Picture::AsImage() {
    // Indexed by channel count. Entry 0 is never read because `channels` below 1 returns early.
    static const int kFormats[5] = {0, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE,
                                    PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
                                    PIXELFORMAT_UNCOMPRESSED_R8G8B8,
                                    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    if (!loaded() || channels < 1 || channels > 4) return Image{};
    // Points into `pixels` without copying, so the Picture must outlive the Image and its pixels
    // must not be reallocated meanwhile.
    return Image{pixels.data(), width, height, 1, kFormats[channels]};
}

Picture LoadPicture(const std::string &path) {
    Picture picture;
    platform::DecodedPng png;
    char why[160];
    // The decoder fills `why` up to its size when it fails. The error keeps the path so a failing
    // assertion shows which file it was.
    if (!platform::DecodePngFile(path.c_str(), png, why, sizeof why)) {
        picture.error = path + ": " + why;
        return picture;
    }
    picture.width = png.width;
    picture.height = png.height;
    picture.channels = png.channels;
    // Copies width * height * channels bytes; a 4x2 RGB file gives 24. The decoder's buffer is
    // then released with free, and the Picture owns its copy.
    picture.pixels.assign(png.pixels, png.pixels + std::size_t(png.width) * png.height * png.channels);
    std::free(png.pixels);
    return picture;
}

// png_files.h - PNG files for tests: small ones of any colour type written
// from samples, and whole files read back as 8-bit pixels.
//
// The platform's own writer only makes grey, grey+alpha, RGB and RGBA; tests
// of the reader also need palette images (with and without a tRNS chunk), so
// WritePng goes straight to libpng. Reading goes through the platform's own
// decoder, the one the demo loads its files with.
//
//     WritePng(path, PNG_COLOR_TYPE_PALETTE, 2, 2, {2, 1, 0, 1}, palette, alphas);
//     const Picture shot = LoadPicture("screenshot000.png");
//     ASSERT_TRUE(shot.loaded()) << shot.error;
//     Color c = shot.Pixel(3, 4);
#ifndef ZEK_TEST_PNG_FILES_H
#define ZEK_TEST_PNG_FILES_H

#include "platform.h"

#include <png.h>

#include <cstddef>
#include <string>
#include <vector>

struct PaletteEntry {
    unsigned char r, g, b;
};

// `samples` holds the rows top to bottom, one byte per sample (8-bit depth).
// Returns false if the file could not be written.
bool WritePng(const std::string &path, int colorType, int width, int height,
              const std::vector<unsigned char> &samples, const std::vector<PaletteEntry> &palette = {},
              const std::vector<unsigned char> &paletteAlpha = {});

// A decoded PNG: rows top to bottom, `channels` bytes per pixel (1 grey,
// 2 grey+alpha, 3 RGB, 4 RGBA).
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;
    std::string error;  // why loading failed, or empty

    bool loaded() const { return error.empty(); }
    const unsigned char *at(int x, int y) const {
        return &pixels[(std::size_t(y) * width + x) * channels];
    }
    int alpha(int x, int y) const { return channels % 2 == 0 ? at(x, y)[channels - 1] : 255; }
    // Pixel (x, y) as a colour: grey spread over r, g and b, opaque without alpha.
    Color Pixel(int x, int y) const;
    // The pixels as an Image in the file's own layout, as LoadImage would
    // give it; it points into this Picture, which must outlive it.
    Image AsImage();
};

Picture LoadPicture(const std::string &path);

#endif

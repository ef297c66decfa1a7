// CPU-side images: PNG load, per-pixel reads.
//
// Images keep the channel layout of the file (grey, grey+alpha, RGB, RGBA) so
// that a sheet without alpha reads as opaque everywhere, as the file says.
#include "platform.h"
#include "png_io.h"

#include <cstdlib>

namespace {

int ChannelsOf(int format) {
    switch (format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: return 1;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA: return 2;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8: return 3;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: return 4;
    default: return 0;
    }
}

int FormatOf(int channels) {
    static const int kFormats[5] = {0, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE,
                                    PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
                                    PIXELFORMAT_UNCOMPRESSED_R8G8B8,
                                    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return (channels >= 1 && channels <= 4) ? kFormats[channels] : 0;
}

}  // namespace

extern "C" Image LoadImage(const char *fileName) {
    Image image{};
    platform::DecodedPng png;
    char why[160];
    if (!fileName || !platform::DecodePngFile(fileName, png, why, sizeof why)) {
        TraceLog(LOG_WARNING, "IMAGE: Failed to load image \"%s\": %s", fileName ? fileName : "(null)",
                 fileName ? why : "no file name");
        return image;
    }
    image.data = png.pixels;
    image.width = png.width;
    image.height = png.height;
    image.mipmaps = 1;
    image.format = FormatOf(png.channels);
    TraceLog(LOG_INFO, "IMAGE: Data loaded successfully (%ix%i | %i channel(s))", image.width,
             image.height, png.channels);
    return image;
}

extern "C" void UnloadImage(Image image) { std::free(image.data); }

extern "C" Color GetImageColor(Image image, int x, int y) {
    Color color{0, 0, 0, 0};
    const int channels = ChannelsOf(image.format);
    if (!image.data || channels == 0 || x < 0 || y < 0 || x >= image.width || y >= image.height) {
        TraceLog(LOG_WARNING, "IMAGE: Requested image pixel (%i, %i) out of bounds", x, y);
        return color;
    }
    const unsigned char *p =
        static_cast<const unsigned char *>(image.data) + (std::size_t(y) * image.width + x) * channels;
    switch (channels) {
    case 1: color = Color{p[0], p[0], p[0], 255}; break;
    case 2: color = Color{p[0], p[0], p[0], p[1]}; break;
    case 3: color = Color{p[0], p[1], p[2], 255}; break;
    default: color = Color{p[0], p[1], p[2], p[3]}; break;
    }
    return color;
}

// LoadImage and UnloadImage (platform.h says what they promise).
//
// An image keeps the file's channel layout (grey, grey+alpha, RGB, RGBA), so
// that a sheet without alpha reads as opaque everywhere, as the file says.
// The two calls have a file of their own because the recording stand-in
// replaces them and nothing else (see platform/record/CMakeLists.txt).
#include "platform.h"
#include "png_io.h"

#include <cstdlib>

namespace {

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

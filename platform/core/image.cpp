// Per-pixel reads of CPU-side images, in whatever channel layout they were
// loaded with (image_load.cpp keeps the file's own).
#include "platform.h"

#include <cstddef>

namespace {

// Bytes per pixel for the uncompressed layouts; 0 for any other format, which GetImageColor
// refuses as unreadable.
int ChannelsOf(int format) {
    switch (format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: return 1;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA: return 2;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8: return 3;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: return 4;
    default: return 0;
    }
}

}  // namespace

extern "C" Color GetImageColor(Image image, int x, int y) {
    Color color{0, 0, 0, 0};
    const int channels = ChannelsOf(image.format);
    // Any refusal returns transparent black {0,0,0,0}.
    if (!image.data || channels == 0 || x < 0 || y < 0 || x >= image.width || y >= image.height) {
        TraceLog(LOG_WARNING, "IMAGE: Requested image pixel (%i, %i) out of bounds", x, y);
        return color;
    }
    // Rows are packed with no padding; the size_t cast makes the multiplication unsigned and at
    // least as wide as size_t. For RGB 10 wide, pixel (2,1) starts at (1*10+2)*3 = 36.
    const unsigned char *p =
        static_cast<const unsigned char *>(image.data) + (std::size_t(y) * image.width + x) * channels;
    switch (channels) {
    // Grey fills all three colour channels; layouts without alpha read as opaque.
    case 1: color = Color{p[0], p[0], p[0], 255}; break;
    case 2: color = Color{p[0], p[0], p[0], p[1]}; break;
    case 3: color = Color{p[0], p[1], p[2], 255}; break;
    default: color = Color{p[0], p[1], p[2], p[3]}; break;
    }
    return color;
}

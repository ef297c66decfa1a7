// PNG decode and encode on libpng: for images, screenshots, the asset
// generators and the tests.
#ifndef PLATFORM_PNG_IO_H
#define PLATFORM_PNG_IO_H

#include <cstddef>

namespace platform {

struct DecodedPng {
    unsigned char *pixels = nullptr;  // malloc'd, tightly packed rows
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
};

// Decodes a whole PNG file. Palette images become RGB (RGBA with a tRNS
// chunk), 16-bit samples become 8-bit, low bit depths are expanded. On
// failure returns false and puts a short reason into `why`. Only a regular
// file is read. Refused before the pixels are allocated: a side past 16384,
// more than 64 MiB decoded, or more pixel data than deflate (1032:1 at
// most) could make from a file that size. Ancillary chunks other than tRNS
// are skipped unread; nothing after the last row is read, so a file that
// breaks off or is damaged after its pixel data still loads.
bool DecodePngFile(const char *path, DecodedPng &out, char *why, std::size_t whySize);

// Writes 8-bit pixels with 1 to 4 channels to the file `path` (created or
// truncated). Returns false with a reason.
bool EncodePngFile(const char *path, const unsigned char *pixels, int width, int height,
                   int channels, char *why, std::size_t whySize);

// The same, to a descriptor that is already open for writing (a file created
// exclusively, say, so that nothing is reopened by name); it stays open. A
// failed write gives the system's reason ("File too large", "No space left
// on device").
bool EncodePngToDescriptor(int fd, const unsigned char *pixels, int width, int height,
                           int channels, char *why, std::size_t whySize);

}  // namespace platform

#endif

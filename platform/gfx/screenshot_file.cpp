// Screenshots as PNG files, on the capture worker (capture_files.h). The
// frame comes as GL read it, bottom row first with alpha; the file holds it
// upright and opaque: a screenshot of a window has nothing behind it.
#include "capture_files.h"

#include "platform.h"
#include "platform_stats.h"
#include "png_io.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace gfx {
namespace {

// The frame's RGB, top row first, in a new buffer; nullptr if memory is short.
unsigned char *UprightRgb(const FramePixels &frame) {
    const std::size_t rowBytes = std::size_t(frame.width) * 3;
    auto *rgb = static_cast<unsigned char *>(std::malloc(rowBytes * std::size_t(frame.height)));
    if (!rgb) return nullptr;
    unsigned char *out = rgb;
    for (int y = frame.height - 1; y >= 0; --y) {
        const unsigned char *in = frame.rgba + std::size_t(y) * frame.stride;
        for (int x = 0; x < frame.width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return rgb;
}

// Through `fd` when it is open (a file we created), else to `name`.
bool Encode(const FramePixels &frame, int fd, const char *name, char *why, std::size_t whySize) {
    unsigned char *rgb = UprightRgb(frame);
    if (!rgb) {
        std::snprintf(why, whySize, "out of memory");
        return false;
    }
    const bool ok = fd >= 0 ? EncodePngToDescriptor(fd, rgb, frame.width, frame.height, 3, why, whySize)
                            : EncodePngFile(name, rgb, frame.width, frame.height, 3, why, whySize);
    std::free(rgb);
    return ok;
}

}  // namespace

void WriteNumberedScreenshot(const FramePixels &frame) {
    char name[64], why[160];
    const int fd = CreateNextFreeFile("screenshot%03i.png", name, sizeof name, why, sizeof why);
    if (fd < 0) {
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: %s", name, why);
        return;
    }
    NoteCaptureFile(name, CAPTURE_FILE_CREATED);
    if (!Encode(frame, fd, name, why, sizeof why) || !Flushed(fd, why, sizeof why)) {
        const bool removed = RemoveCreatedFile(name, fd);
        close(fd);
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: %s%s", name, why,
                 removed ? ": the partial file is removed"
                         : ": the file now under that name is not ours: left alone");
        return;
    }
    close(fd);
    TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", name);
}

void WriteScreenshotAs(const FramePixels &frame, const char *name) {
    char why[160];
    if (!Encode(frame, -1, name, why, sizeof why)) {
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: %s", name, why);
        return;
    }
    TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", name);
}

}  // namespace gfx
}  // namespace platform

// Pixel reads, screenshots and the capture step of EndDrawing (platform.h,
// captures, says what they hold).
//
// After the swap the back buffer's contents are undefined, and the front
// buffer cannot be read back on every system, so pixels are read only while
// a frame is being drawn. That is why a key seen by one EndDrawing's event
// poll is served by the next one, after its flush and before its swap, and
// why TakeScreenshot outside a frame is kept for that step.
//
// The working directory may be shared with other users. A numbered file is
// created with O_EXCL, so an existing file is never overwritten, not even one
// that appears between the check and the write, and a link planted under the
// name is not followed. The PNG is written through the descriptor that
// created the file, never by reopening the name, which could have been
// swapped meanwhile. After a failed write the file is removed only if the
// name still refers to the file we created (RemoveCreatedFile).
#include "gfx_internal.h"
#include "platform_stats.h"
#include "png_io.h"

#include <epoxy/gl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {
namespace {

bool screenshotRequested = false;
bool recordingToggleRequested = false;
char namedScreenshot[4096];  // TakeScreenshot outside a frame; "" when none

// glReadPixels rows come bottom-up; images are top-down. `stride` bytes
// from one row to the next, `rowBytes` of them used.
void FlipRows(unsigned char *pixels, std::size_t stride, std::size_t rowBytes, int height) {
    for (int y = 0; y < height / 2; ++y) {
        unsigned char *a = pixels + std::size_t(y) * stride;
        unsigned char *b = pixels + std::size_t(height - 1 - y) * stride;
        std::swap_ranges(a, a + rowBytes, b);
    }
}

// Reads what the window shows into a new RGB buffer of w x h pixels (top row
// first); nullptr if memory is short or nothing could be read. The buffer
// starts zeroed: should the driver's framebuffer be smaller than the window
// system has told us yet, what it cannot fill is black, never uninitialised.
unsigned char *ReadWindowRgb(int &w, int &h) {
    const std::size_t stride = std::size_t(WindowWidth()) * 4;
    auto *pixels = static_cast<unsigned char *>(std::calloc(stride, std::size_t(WindowHeight())));
    if (!pixels) return nullptr;
    if (!ReadWindow(pixels, w, h)) {
        std::free(pixels);
        return nullptr;
    }
    // Drop alpha and pack the rows in place: a screenshot of a window is opaque.
    unsigned char *out = pixels;
    for (int y = 0; y < h; ++y) {
        const unsigned char *in = pixels + std::size_t(y) * stride;
        for (int x = 0; x < w; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return pixels;
}

// Writes what the window shows of the frame being drawn as a PNG: through
// `fd` when it is open (a file we created), else to the caller's file name
// (replacing that file).
bool WriteScreenshot(int fd, const char *fileName, char *why, std::size_t whySize) {
    int w = 0, h = 0;
    unsigned char *pixels = ReadWindowRgb(w, h);
    if (!pixels) {
        std::snprintf(why, whySize, "out of memory or the window could not be read");
        return false;
    }
    const bool ok = fd >= 0 ? EncodePngToDescriptor(fd, pixels, w, h, 3, why, whySize)
                            : EncodePngFile(fileName, pixels, w, h, 3, why, whySize);
    std::free(pixels);
    return ok;
}

// Whether what was written through `fd` has reached the file system. Closing
// a duplicate runs the file system's flush (where NFS, say, reports delayed
// write errors) while `fd` itself keeps the file pinned for RemoveCreatedFile.
bool Flushed(int fd, char *why, std::size_t whySize) {
    const int probe = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (probe >= 0 && close(probe) == 0) return true;
    std::snprintf(why, whySize, "%s", std::strerror(errno));
    return false;
}

void SaveNextScreenshot() {
    char name[64], why[160];
    const int fd = CreateNextFreeFile("screenshot%03i.png", name, sizeof name, why, sizeof why);
    if (fd < 0) {
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: %s", name, why);
        return;
    }
    NoteCaptureFile(name, CAPTURE_FILE_CREATED);
    if (!WriteScreenshot(fd, name, why, sizeof why) || !Flushed(fd, why, sizeof why)) {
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

}  // namespace

void RequestScreenshot() { screenshotRequested = true; }

void RequestRecordingToggle() { recordingToggleRequested = true; }

void RunCaptures() {
    if (recordingToggleRequested) {
        recordingToggleRequested = false;
        if (GifRecording())
            StopGifRecording();
        else
            StartGifRecording();
    }
    if (!CapturePending()) return;
    // A frame during which the window's size moved may not be the picture
    // that was drawn (see FrameSizeSteady): requests wait for the next one,
    // and a recording leaves its last frame on screen a little longer.
    if (!FrameSizeSteady()) return;
    if (GifRecording()) CaptureGifFrame();
    if (screenshotRequested) {
        screenshotRequested = false;
        SaveNextScreenshot();
    }
    if (namedScreenshot[0]) {
        char name[sizeof namedScreenshot];
        std::memcpy(name, namedScreenshot, sizeof name);
        namedScreenshot[0] = '\0';
        TakeScreenshot(name);  // in the frame now
    }
}

bool CapturePending() {
    return recordingToggleRequested || screenshotRequested || namedScreenshot[0] || GifRecording();
}

bool ReadWindow(unsigned char *rgba, int &width, int &height) {
    width = height = 0;
    if (!InFrame() || !rgba) return false;
    FlushBatch();
    int w = 0, h = 0;
    ShownSize(w, h);
    if (w <= 0 || h <= 0) return false;
    // The scene's top rows are the drawable's top rows, which GL counts from
    // the bottom; the rows keep the scene's stride.
    ClearForeignGlErrors("a read-back");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, WindowWidth());
    glReadPixels(0, DrawableHeight() - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, CurrentTarget());
    FlipRows(rgba, std::size_t(WindowWidth()) * 4, std::size_t(w) * 4, h);
    if (TakeGlErrors() != GL_NO_ERROR) return false;
    width = w;
    height = h;
    return true;
}

void ShownSize(int &width, int &height) {
    width = std::min(WindowWidth(), DrawableWidth());
    height = std::min(WindowHeight(), DrawableHeight());
}

int CreateNextFreeFile(const char *pattern, char *name, std::size_t nameSize, char *why,
                       std::size_t whySize) {
    for (int n = 0; n < 1000; ++n) {
        std::snprintf(name, nameSize, pattern, n);
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            std::snprintf(why, whySize, "%s", std::strerror(errno));
            return -1;
        }
    }
    std::snprintf(why, whySize, "numbers 000 to 999 are all taken");
    return -1;
}

bool RemoveCreatedFile(const char *name, int fd) {
    NoteCaptureFile(name, CAPTURE_FILE_REMOVING);
    // While `fd` is open its inode cannot be reused, so the same device and
    // inode mean the name still is our file; lstat, so that a link planted
    // under the name is judged itself, not what it points to.
    struct stat ours, named;
    if (fstat(fd, &ours) != 0 || lstat(name, &named) != 0) return false;
    if (ours.st_dev != named.st_dev || ours.st_ino != named.st_ino) return false;
    return unlink(name) == 0;
}

void NoteCaptureFile(const char *name, int moment) {
    if (PlatformOnCaptureFile) PlatformOnCaptureFile(name, moment);
}

}  // namespace gfx
}  // namespace platform

using namespace platform::gfx;

extern "C" void TakeScreenshot(const char *fileName) {
    if (!WindowReady()) return;
    if (!fileName || !*fileName) {
        TraceLog(LOG_WARNING, "SYSTEM: Screenshot not saved: no file name");
        return;
    }
    // Outside a frame, or in one during which the window's size moved: the
    // capture step of the next EndDrawing takes it.
    if (!InFrame() || !FrameSizeSteady()) {
        if (std::strlen(fileName) >= sizeof namedScreenshot) {
            TraceLog(LOG_WARNING, "SYSTEM: Screenshot not saved: file name too long");
            return;
        }
        std::memcpy(namedScreenshot, fileName, std::strlen(fileName) + 1);
        return;
    }
    char why[160];
    if (!WriteScreenshot(-1, fileName, why, sizeof why)) {
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: %s", fileName, why);
        return;
    }
    TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", fileName);
}

extern "C" bool ReadScreenPixels(unsigned char *rgba) {
    int width = 0, height = 0;
    return ReadWindow(rgba, width, height);
}

extern "C" bool ReadRenderTexturePixels(RenderTexture2D target, unsigned char *rgba) {
    if (!WindowReady() || target.id == 0 || !rgba) return false;
    FlushBatch();
    ClearForeignGlErrors("a read-back");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.id);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.texture.width, target.texture.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, CurrentTarget());
    return TakeGlErrors() == GL_NO_ERROR;
}

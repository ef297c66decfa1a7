// Pixel reads, screenshots and the capture step of EndDrawing, on the
// drawing thread (platform.h, captures, says what they hold).
//
// After the swap the back buffer's contents are undefined, and the front
// buffer cannot be read back on every system, so pixels are read only while
// a frame is being drawn. That is why a key seen by one EndDrawing's event
// poll is served by the next one, after its flush and before its swap, and
// why TakeScreenshot outside a frame is kept for that step.
//
// Reading is all the drawing thread does: the frame goes, as GL reads it
// (bottom row first), to the capture worker (capture_queue.h), which makes
// the files on a thread of its own, so an F12 never stalls the animation.
// Whatever is asked for is kept until a frame can be read: while the window's
// size moves, and while the screenshots in flight hold their memory bound.
// A close asked for meanwhile waits a few frames for it (CloseWaitsForCaptures);
// the shut-down, by CloseWindow or at exit, finishes everything in hand.
#include "capture_files.h"
#include "capture_queue.h"
#include "gfx_internal.h"
#include "platform_stats.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {
namespace {

// How many frames a close waits for captures that cannot be taken yet
// (about a second at 60 Hz): a window whose size never holds still, or a
// worker that never frees memory, must not hold the close for ever.
constexpr unsigned long long kCloseHoldFrames = 60;

int screenshotsOwed = 0;     // F12 presses not served yet
int togglesOwed = 0;         // Ctrl+F12 presses, served one a frame
char namedScreenshot[4096];  // TakeScreenshot not served yet; "" when none
bool holdingClose = false;
unsigned long long closeHeldSince = 0;
CaptureStats stats{};

// The library's worker; its destructor runs at static destruction, after
// every exit handler registered once the program had started.
CaptureQueue worker;
bool drainAtExitRegistered = false;

// A program that exits without CloseWindow still gets every capture in hand
// complete on disk, a running recording finished.
void DrainAtExit() {
    if (WindowReady())
        FinishCaptures();
    else
        worker.Finish();
}

// glReadPixels rows come bottom-up; images are top-down. `stride` bytes
// from one row to the next, `rowBytes` of them used.
void FlipRows(unsigned char *pixels, std::size_t stride, std::size_t rowBytes, int height) {
    for (int y = 0; y < height / 2; ++y) {
        unsigned char *a = pixels + std::size_t(y) * stride;
        unsigned char *b = pixels + std::size_t(height - 1 - y) * stride;
        std::swap_ranges(a, a + rowBytes, b);
    }
}

// Flushes and reads the part of the frame being drawn that the window shows,
// into rows of the scene's width: bottom row first, as GL gives them, or
// flipped upright.
bool ReadShown(unsigned char *rgba, bool upright, int &width, int &height) {
    width = height = 0;
    if (!InFrame() || !rgba) return false;
    FlushBatch();
    int w = 0, h = 0;
    ShownSize(w, h);
    if (w <= 0 || h <= 0) return false;
    // The scene's top rows are the drawable's top rows, which GL counts from
    // the bottom; the rows keep the scene's stride.
    ClearForeignGlErrors("a read-back");
    {
        const DriverTime driver;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, WindowWidth());
        glReadPixels(0, DrawableHeight() - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, CurrentTarget());
    }
    if (upright) FlipRows(rgba, std::size_t(WindowWidth()) * 4, std::size_t(w) * 4, h);
    if (TakeGlErrors() != GL_NO_ERROR) return false;
    width = w;
    height = h;
    return true;
}

// Saves the frame being drawn under `name`; false if it must wait for a
// later frame (the screenshots in flight hold their memory bound).
bool SaveNamedScreenshot(const char *name) {
    FramePixels *frame = CaptureWorker().ScreenshotBuffer(SceneBytes());
    if (!frame) return false;
    if (!ReadFrame(*frame)) {
        worker.Discard(frame);
        TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: the window could not be read", name);
        return true;
    }
    worker.SaveScreenshotAs(frame, name);
    return true;
}

// Every F12 press so far, from this one frame: one read, a file each.
void SaveOwedScreenshots() {
    if (screenshotsOwed == 0) return;
    FramePixels *frame = CaptureWorker().ScreenshotBuffer(SceneBytes());
    if (!frame) {
        ++stats.screenshotsPutOff;
        return;
    }
    const int copies = screenshotsOwed;
    screenshotsOwed = 0;
    if (!ReadFrame(*frame)) {
        worker.Discard(frame);
        for (int i = 0; i < copies; ++i)
            TraceLog(LOG_WARNING, "SYSTEM: Screenshot not saved: the window could not be read");
        return;
    }
    worker.SaveScreenshots(frame, copies);
}

bool CapturesOwed() { return screenshotsOwed > 0 || togglesOwed > 0 || namedScreenshot[0]; }

// Logs and forgets what was asked for but never taken.
void DropOwedCaptures(const char *why) {
    for (int i = 0; i < screenshotsOwed; ++i) TraceLog(LOG_WARNING, "SYSTEM: Screenshot not saved: %s", why);
    if (namedScreenshot[0]) TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot not saved: %s", namedScreenshot, why);
    if (togglesOwed % 2 == 1 && !GifRecording())
        TraceLog(LOG_WARNING, "SYSTEM: GIF recording not started: %s", why);
    screenshotsOwed = 0;
    togglesOwed = 0;
    namedScreenshot[0] = '\0';
    holdingClose = false;
}

}  // namespace

CaptureQueue &CaptureWorker() {
    if (!drainAtExitRegistered) drainAtExitRegistered = std::atexit(DrainAtExit) == 0;
    return worker;
}

std::size_t SceneBytes() { return std::size_t(WindowWidth()) * std::size_t(WindowHeight()) * 4; }

void RequestScreenshot() { ++screenshotsOwed; }

void RequestRecordingToggle() { ++togglesOwed; }

void RunCaptures() {
    if (togglesOwed > 0) {
        --togglesOwed;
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
    SaveOwedScreenshots();
    if (namedScreenshot[0] && SaveNamedScreenshot(namedScreenshot)) namedScreenshot[0] = '\0';
}

bool CapturePending() { return CapturesOwed() || GifRecording(); }

bool CloseWaitsForCaptures(unsigned long long framesDone) {
    if (!CapturesOwed()) {
        holdingClose = false;
        return false;
    }
    if (!holdingClose) {
        holdingClose = true;
        closeHeldSince = framesDone;
    }
    if (framesDone - closeHeldSince < kCloseHoldFrames) return true;
    DropOwedCaptures("no frame could be read before the window closed");
    return false;
}

void FinishCaptures() {
    DropOwedCaptures("no frame could be read before the window closed");
    if (GifRecording()) StopGifRecording();
    CaptureWorker().Finish();
}

bool ReadWindow(unsigned char *rgba, int &width, int &height) {
    return ReadShown(rgba, true, width, height);
}

bool ReadFrame(FramePixels &frame) {
    const double start = ClockNow();
    const bool ok = ReadShown(frame.rgba, false, frame.width, frame.height);
    frame.stride = std::size_t(WindowWidth()) * 4;
    const double seconds = ClockNow() - start;
    ++stats.reads;
    stats.readSeconds += seconds;
    stats.slowestReadSeconds = std::max(stats.slowestReadSeconds, seconds);
    return ok;
}

void NoteFrameDropped() { ++stats.framesDropped; }

void ShownSize(int &width, int &height) {
    width = std::min(WindowWidth(), DrawableWidth());
    height = std::min(WindowHeight(), DrawableHeight());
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
    if (std::strlen(fileName) >= sizeof namedScreenshot) {
        TraceLog(LOG_WARNING, "SYSTEM: Screenshot not saved: file name too long");
        return;
    }
    // Outside a frame, in one during which the window's size moved, or with
    // the screenshots in flight at their bound: the capture step of the next
    // EndDrawing takes it (or a later one).
    if (InFrame() && FrameSizeSteady() && SaveNamedScreenshot(fileName)) return;
    std::memcpy(namedScreenshot, fileName, std::strlen(fileName) + 1);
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

extern "C" void WaitForCaptures(void) { CaptureWorker().Wait(); }

extern "C" CaptureStats GetCaptureStats(void) { return stats; }

// GIF recordings, written with giflib (platform.h, captures, says what a
// recording holds).
//
// Frames go to the file as they come, so a long recording costs disk, not
// memory: the recorder holds one RGBA read-back buffer and the palette
// indices of the one frame waiting for its display time. Each frame is
// written once the next is taken, with the time between the two as its
// delay, in centiseconds counted from the start so that rounding never
// drifts. 25 frames a second looks smooth and keeps files sane. The palette
// is fixed, with an ordered dither, so no frame needs colour analysis.
//
// A frame the window shows at another size than the recording's is skipped
// rather than cut or padded: no frame holds pixels that were not drawn.
//
// The file is created exclusively (see CreateNextFreeFile) and written only
// through the descriptor that created it. A recording that cannot be written
// to the end is not a whole GIF; it is removed, but only if its name still
// refers to the file we created: a second descriptor keeps that file open for
// the whole recording, so the check holds even after giflib has closed its own.
#include "gfx_internal.h"
#include "platform_stats.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {
namespace {

constexpr double kMinInterval = 0.040;
constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;

struct Recorder {
    GifFileType *gif = nullptr;
    int pin = -1;                       // our own descriptor of the file giflib writes
    char name[64] = {};
    int width = 0, height = 0;
    unsigned char *rgba = nullptr;      // read-back, top row first
    GifPixelType *indices = nullptr;    // the frame waiting to be written
    bool frameWaiting = false;
    double start = 0.0;                 // time of the first frame
    double lastCapture = 0.0;           // time of the waiting frame
    int frames = 0;
};

Recorder recorder;

// The 4x4 Bayer matrix, thresholds 0..15.
const unsigned char kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// quantised[c][t][v]: level of value v of channel c (r, g, b) at threshold t,
// floor(v * (levels - 1) / 255 + (t + 0.5) / 16), already multiplied by the
// channel's stride in the palette.
unsigned char quantised[3][16][256];
bool tablesReady = false;

void BuildTables() {
    const int levels[3] = {kRedLevels, kGreenLevels, kBlueLevels};
    const int strides[3] = {kGreenLevels * kBlueLevels, kBlueLevels, 1};
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 16; ++t)
            for (int v = 0; v < 256; ++v) {
                const int level = (v * (levels[c] - 1) * 32 + (2 * t + 1) * 255) / (255 * 32);
                quantised[c][t][v] = (unsigned char)(level * strides[c]);
            }
    tablesReady = true;
}

ColorMapObject *MakePalette() {
    GifColorType colours[256] = {};
    for (int r = 0; r < kRedLevels; ++r)
        for (int g = 0; g < kGreenLevels; ++g)
            for (int b = 0; b < kBlueLevels; ++b) {
                GifColorType &c = colours[(r * kGreenLevels + g) * kBlueLevels + b];
                c.Red = GifByteType(r * 255 / (kRedLevels - 1));
                c.Green = GifByteType(g * 255 / (kGreenLevels - 1));
                c.Blue = GifByteType(b * 255 / (kBlueLevels - 1));
            }
    return GifMakeMapObject(256, colours);
}

// The read-back's rows keep the scene's width.
void Quantise() {
    const int w = recorder.width, h = recorder.height;
    const std::size_t stride = std::size_t(WindowWidth()) * 4;
    for (int y = 0; y < h; ++y) {
        const unsigned char *p = recorder.rgba + std::size_t(y) * stride;
        GifPixelType *out = recorder.indices + std::size_t(y) * w;
        const unsigned char *row = kBayer[y & 3];
        for (int x = 0; x < w; ++x, p += 4) {
            const int t = row[x & 3];
            out[x] = GifPixelType(quantised[0][t][p[0]] + quantised[1][t][p[1]] + quantised[2][t][p[2]]);
        }
    }
}

void ReleaseBuffers() {
    std::free(recorder.rgba);
    std::free(recorder.indices);
    recorder.rgba = nullptr;
    recorder.indices = nullptr;
}

// Removes the unfinished file if its name is still ours; the words to add to
// the warning about it.
const char *Discard() {
    const bool removed = recorder.pin >= 0 && RemoveCreatedFile(recorder.name, recorder.pin);
    if (recorder.pin >= 0) close(recorder.pin);
    recorder.pin = -1;
    return removed ? ": the unfinished file is removed"
                   : ": the file now under that name is not ours: left alone";
}

// Ends the recording after a write error.
void Abandon(const char *what, int error) {
    int ignored = 0;
    EGifCloseFile(recorder.gif, &ignored);
    recorder.gif = nullptr;
    ReleaseBuffers();
    const char *outcome = Discard();
    TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording stopped: %s failed (%s)%s", recorder.name, what,
             GifErrorString(error), outcome);
}

// Writes the waiting frame with the given display time.
bool WriteWaitingFrame(int delayCentiseconds) {
    if (delayCentiseconds < 2) delayCentiseconds = 2;  // viewers slow down anything faster
    if (delayCentiseconds > 65535) delayCentiseconds = 65535;
    const GifByteType control[4] = {GifByteType(1 << 2),  // keep the frame (no disposal)
                                    GifByteType(delayCentiseconds & 0xff),
                                    GifByteType(delayCentiseconds >> 8), 0};
    GifFileType *gif = recorder.gif;
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR) {
        Abandon("frame timing", gif->Error);
        return false;
    }
    if (EGifPutImageDesc(gif, 0, 0, recorder.width, recorder.height, false, nullptr) == GIF_ERROR) {
        Abandon("frame header", gif->Error);
        return false;
    }
    for (int y = 0; y < recorder.height; ++y) {
        if (EGifPutLine(gif, recorder.indices + std::size_t(y) * recorder.width, recorder.width) ==
            GIF_ERROR) {
            Abandon("frame data", gif->Error);
            return false;
        }
    }
    recorder.frameWaiting = false;
    ++recorder.frames;
    return true;
}

int Centiseconds(double seconds) { return int(std::lround(seconds * 100.0)); }

bool WriteHeader() {
    GifFileType *gif = recorder.gif;
    EGifSetGifVersion(gif, true);
    ColorMapObject *palette = MakePalette();
    const bool ok = palette &&
                    EGifPutScreenDesc(gif, recorder.width, recorder.height, 8, 0, palette) != GIF_ERROR;
    GifFreeMapObject(palette);
    if (!ok) return false;
    // Loop for ever, as a screen recording shared around is expected to.
    static const GifByteType kApp[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[3] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(gif, 11, kApp) != GIF_ERROR &&
           EGifPutExtensionBlock(gif, 3, kLoop) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
}

}  // namespace

bool GifRecording() { return recorder.gif != nullptr; }

void StartGifRecording() {
    if (recorder.gif || !WindowReady()) return;
    if (!tablesReady) BuildTables();
    char why[160];
    const int fd = CreateNextFreeFile("screenrec%03i.gif", recorder.name, sizeof recorder.name, why,
                                      sizeof why);
    if (fd < 0) {
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording not started: %s", recorder.name, why);
        return;
    }
    NoteCaptureFile(recorder.name, CAPTURE_FILE_CREATED);
    recorder.pin = fcntl(fd, F_DUPFD_CLOEXEC, 0);  // giflib closes `fd` with its file
    ShownSize(recorder.width, recorder.height);
    const std::size_t scene = std::size_t(WindowWidth()) * WindowHeight();
    recorder.rgba = static_cast<unsigned char *>(std::malloc(scene * 4));
    recorder.indices = static_cast<GifPixelType *>(std::malloc(scene));
    int error = 0;
    const bool ready = recorder.rgba && recorder.indices && recorder.pin >= 0;
    recorder.gif = ready ? EGifOpenFileHandle(fd, &error) : nullptr;
    if (!recorder.gif) {
        close(fd);
        ReleaseBuffers();
        const char *outcome = Discard();
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording not started: %s%s", recorder.name,
                 error ? GifErrorString(error) : "out of memory or descriptors", outcome);
        return;
    }
    if (!WriteHeader()) {
        Abandon("header", recorder.gif->Error);
        return;
    }
    recorder.frames = 0;
    recorder.frameWaiting = false;
    TraceLog(LOG_INFO, "SYSTEM: Started GIF recording: %s", recorder.name);
}

void CaptureGifFrame() {
    if (!recorder.gif) return;
    const double now = ClockNow();
    if (recorder.frameWaiting && now - recorder.lastCapture < kMinInterval) return;
    // Cleared first: what the driver could not fill is black, never the last frame.
    std::memset(recorder.rgba, 0, std::size_t(WindowWidth()) * WindowHeight() * 4);
    int w = 0, h = 0;
    if (!ReadWindow(recorder.rgba, w, h) || w != recorder.width || h != recorder.height)
        return;  // the waiting frame stays on screen until one can be taken
    if (recorder.frameWaiting) {
        const int delay = Centiseconds(now - recorder.start) - Centiseconds(recorder.lastCapture - recorder.start);
        if (!WriteWaitingFrame(delay)) return;
    } else {
        recorder.start = now;
    }
    Quantise();
    recorder.frameWaiting = true;
    recorder.lastCapture = now;
}

void StopGifRecording() {
    if (!recorder.gif) return;
    if (recorder.frameWaiting) {
        // The last frame shows for as long as it was on screen, at least one
        // capture interval.
        double shown = ClockNow() - recorder.lastCapture;
        if (shown < kMinInterval) shown = kMinInterval;
        if (!WriteWaitingFrame(Centiseconds(shown))) return;
    }
    int error = 0;
    const int frames = recorder.frames;
    const bool ok = EGifCloseFile(recorder.gif, &error) != GIF_ERROR;
    recorder.gif = nullptr;
    ReleaseBuffers();
    if (!ok) {
        const char *outcome = Discard();
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording could not be finished: %s%s", recorder.name,
                 GifErrorString(error), outcome);
        return;
    }
    close(recorder.pin);
    recorder.pin = -1;
    TraceLog(LOG_INFO, "SYSTEM: Stopped GIF recording: %s (%i frames)", recorder.name, frames);
}

}  // namespace gfx
}  // namespace platform

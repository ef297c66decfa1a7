// GIF recordings written with giflib, on the capture worker (capture_files.h
// says how frames and delays go to the file; platform.h, captures, what a
// recording holds).
//
// 25 frames a second looks smooth and keeps files sane. The palette is fixed,
// with an ordered dither, so no frame needs colour analysis.
//
// The file is created exclusively (see CreateNextFreeFile) and written only
// through the descriptor that created it. A recording that cannot be written
// to the end is not a whole GIF; it is removed, but only if its name still
// refers to the file we created: a second descriptor keeps that file open for
// the whole recording, so the check holds even after giflib has closed its own.
#include "capture_files.h"

#include "platform.h"
#include "platform_stats.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace gfx {
namespace {

constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;

// The 4x4 Bayer matrix, thresholds 0..15.
const unsigned char kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// quantised[c][t][v]: level of value v of channel c (r, g, b) at threshold t,
// floor(v * (levels - 1) / 255 + (t + 0.5) / 16), already multiplied by the
// channel's stride in the palette.
struct QuantiseTables {
    unsigned char quantised[3][16][256];
    QuantiseTables() {
        const int levels[3] = {kRedLevels, kGreenLevels, kBlueLevels};
        const int strides[3] = {kGreenLevels * kBlueLevels, kBlueLevels, 1};
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < 16; ++t)
                for (int v = 0; v < 256; ++v) {
                    const int level = (v * (levels[c] - 1) * 32 + (2 * t + 1) * 255) / (255 * 32);
                    quantised[c][t][v] = (unsigned char)(level * strides[c]);
                }
    }
};

const QuantiseTables &Tables() {
    static const QuantiseTables tables;  // made once, on first use (thread-safe)
    return tables;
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

int Centiseconds(double seconds) { return int(std::lround(seconds * 100.0)); }

}  // namespace

struct GifFile::State {
    GifFileType *gif = nullptr;
    int pin = -1;                       // our own descriptor of the file giflib writes
    char name[64] = {};
    int width = 0, height = 0;
    GifPixelType *indices = nullptr;    // the frame waiting to be written
    bool frameWaiting = false;
    double start = 0.0;                 // time of the first frame
    double lastCapture = 0.0;           // time of the waiting frame
    int frames = 0;

    // Rows come bottom row first, as GL reads them; the file's top-down.
    void Quantise(const FramePixels &frame) {
        const QuantiseTables &t = Tables();
        for (int y = 0; y < height; ++y) {
            const unsigned char *p = frame.rgba + std::size_t(height - 1 - y) * frame.stride;
            GifPixelType *out = indices + std::size_t(y) * width;
            const unsigned char *row = kBayer[y & 3];
            for (int x = 0; x < width; ++x, p += 4) {
                const int k = row[x & 3];
                out[x] = GifPixelType(t.quantised[0][k][p[0]] + t.quantised[1][k][p[1]] +
                                      t.quantised[2][k][p[2]]);
            }
        }
    }

    // Removes the unfinished file if its name is still ours; the words to
    // add to the warning about it.
    const char *Discard() {
        const bool removed = pin >= 0 && RemoveCreatedFile(name, pin);
        if (pin >= 0) close(pin);
        pin = -1;
        return removed ? ": the unfinished file is removed"
                       : ": the file now under that name is not ours: left alone";
    }

    void ReleaseBuffers() {
        std::free(indices);
        indices = nullptr;
    }

    // Ends the recording after a write error.
    void Abandon(const char *what, int error) {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        gif = nullptr;
        ReleaseBuffers();
        const char *outcome = Discard();
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording stopped: %s failed (%s)%s", name, what,
                 GifErrorString(error), outcome);
    }

    // Writes the waiting frame with the given display time.
    bool WriteWaitingFrame(int delayCentiseconds) {
        if (delayCentiseconds < 2) delayCentiseconds = 2;  // viewers slow down anything faster
        if (delayCentiseconds > 65535) delayCentiseconds = 65535;
        const GifByteType control[4] = {GifByteType(1 << 2),  // keep the frame (no disposal)
                                        GifByteType(delayCentiseconds & 0xff),
                                        GifByteType(delayCentiseconds >> 8), 0};
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR) {
            Abandon("frame timing", gif->Error);
            return false;
        }
        if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) {
            Abandon("frame header", gif->Error);
            return false;
        }
        for (int y = 0; y < height; ++y) {
            if (EGifPutLine(gif, indices + std::size_t(y) * width, width) == GIF_ERROR) {
                Abandon("frame data", gif->Error);
                return false;
            }
        }
        frameWaiting = false;
        ++frames;
        return true;
    }

    bool WriteHeader() {
        EGifSetGifVersion(gif, true);
        ColorMapObject *palette = MakePalette();
        const bool ok = palette && EGifPutScreenDesc(gif, width, height, 8, 0, palette) != GIF_ERROR;
        GifFreeMapObject(palette);
        if (!ok) return false;
        // Loop for ever, as a screen recording shared around is expected to.
        static const GifByteType kApp[11] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType kLoop[3] = {1, 0, 0};
        return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
               EGifPutExtensionBlock(gif, 11, kApp) != GIF_ERROR &&
               EGifPutExtensionBlock(gif, 3, kLoop) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
    }
};

GifFile::GifFile() : s_(new State) {}

GifFile::~GifFile() {
    if (Open()) Stop(s_->lastCapture);
}

bool GifFile::Open() const { return s_->gif != nullptr; }

bool GifFile::Start(int width, int height) {
    State &s = *s_;
    if (s.gif) return false;
    char why[160];
    const int fd = CreateNextFreeFile("screenrec%03i.gif", s.name, sizeof s.name, why, sizeof why);
    if (fd < 0) {
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording not started: %s", s.name, why);
        return false;
    }
    NoteCaptureFile(s.name, CAPTURE_FILE_CREATED);
    s.pin = fcntl(fd, F_DUPFD_CLOEXEC, 0);  // giflib closes `fd` with its file
    s.width = width;
    s.height = height;
    s.indices = static_cast<GifPixelType *>(std::malloc(std::size_t(width) * std::size_t(height)));
    int error = 0;
    const bool ready = s.indices && s.pin >= 0;
    s.gif = ready ? EGifOpenFileHandle(fd, &error) : nullptr;
    if (!s.gif) {
        close(fd);
        s.ReleaseBuffers();
        const char *outcome = s.Discard();
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording not started: %s%s", s.name,
                 error ? GifErrorString(error) : "out of memory or descriptors", outcome);
        return false;
    }
    if (!s.WriteHeader()) {
        s.Abandon("header", s.gif->Error);
        return false;
    }
    s.frames = 0;
    s.frameWaiting = false;
    TraceLog(LOG_INFO, "SYSTEM: Started GIF recording: %s", s.name);
    return true;
}

bool GifFile::AddFrame(const FramePixels &frame, double seconds) {
    State &s = *s_;
    if (!s.gif) return false;
    if (frame.width != s.width || frame.height != s.height) return true;  // not one of ours: skipped
    if (s.frameWaiting) {
        const int delay = Centiseconds(seconds - s.start) - Centiseconds(s.lastCapture - s.start);
        if (!s.WriteWaitingFrame(delay)) return false;
    } else {
        s.start = seconds;
    }
    s.Quantise(frame);
    s.frameWaiting = true;
    s.lastCapture = seconds;
    return true;
}

void GifFile::Stop(double seconds) {
    State &s = *s_;
    if (!s.gif) return;
    if (s.frameWaiting) {
        // The last frame shows for as long as it was on screen, at least one
        // capture interval; counted from the start too, so that the delays
        // add up to the time recorded.
        const double end = std::max(seconds, s.lastCapture + kGifFrameInterval);
        if (!s.WriteWaitingFrame(Centiseconds(end - s.start) - Centiseconds(s.lastCapture - s.start)))
            return;
    }
    int error = 0;
    const int frames = s.frames;
    const bool ok = EGifCloseFile(s.gif, &error) != GIF_ERROR;
    s.gif = nullptr;
    s.ReleaseBuffers();
    if (!ok) {
        const char *outcome = s.Discard();
        TraceLog(LOG_WARNING, "SYSTEM: [%s] GIF recording could not be finished: %s%s", s.name,
                 GifErrorString(error), outcome);
        return;
    }
    close(s.pin);
    s.pin = -1;
    TraceLog(LOG_INFO, "SYSTEM: Stopped GIF recording: %s (%i frames)", s.name, frames);
}

}  // namespace gfx
}  // namespace platform

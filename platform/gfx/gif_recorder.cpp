// Ctrl+F12 GIF recordings, on the drawing thread (platform.h, captures, says
// what a recording holds; gif_file.cpp writes it, on the capture worker).
//
// The drawing thread takes a frame at most once a capture interval: it reads
// the frame into one of the recording's few buffers and hands it over with
// the time it was taken. When the worker has fallen behind and every buffer
// is still in flight, the frame is simply not taken, so the recording drops
// frames instead of falling behind: the previous frame then stays on screen
// until the next one taken, and the delays still add up to the time recorded.
//
// A frame the window shows at another size than the recording's is skipped
// rather than cut or padded: no frame holds pixels that were not drawn.
#include "capture_files.h"
#include "capture_queue.h"
#include "gfx_internal.h"

namespace platform {
namespace gfx {
namespace {

struct Recording {
    bool on = false;
    int width = 0, height = 0;  // as the window showed it at the start
    bool taken = false;         // a frame has been taken
    double lastTaken = 0.0;
};

Recording recording;

}  // namespace

bool GifRecording() { return recording.on && !CaptureWorker().RecordingFailed(); }

void StartGifRecording() {
    if (GifRecording() || !WindowReady()) return;
    recording = Recording{};
    recording.on = true;
    ShownSize(recording.width, recording.height);
    CaptureWorker().StartRecording(recording.width, recording.height, SceneBytes());
}

void CaptureGifFrame() {
    if (!GifRecording()) return;
    const double now = ClockNow();
    if (recording.taken && now - recording.lastTaken < kGifFrameInterval) return;
    int w = 0, h = 0;
    ShownSize(w, h);
    if (w != recording.width || h != recording.height) return;  // the last frame stays on screen
    CaptureQueue &worker = CaptureWorker();
    FramePixels *frame = worker.RecordingBuffer();
    if (!frame) {
        NoteFrameDropped();
        return;
    }
    if (!ReadFrame(*frame) || frame->width != recording.width || frame->height != recording.height) {
        worker.Discard(frame);
        return;
    }
    worker.AddRecordingFrame(frame, now);
    recording.taken = true;
    recording.lastTaken = now;
}

void StopGifRecording() {
    if (!recording.on) return;
    recording.on = false;
    CaptureWorker().StopRecording(ClockNow());
}

}  // namespace gfx
}  // namespace platform

// capture_queue.h - the capture worker: the files made from frames that the
// frame thread has read (platform.h, captures, says what they hold).
//
// The frame thread only reads a frame's pixels, into a buffer it gets from
// the queue, and hands the buffer over; the queue's one worker thread creates
// the files, encodes (PNG; GIF palette indices and LZW) and writes, in the
// order the work was handed over, then frees or recycles the buffer. Nothing
// here touches GL or SDL, so the queue runs in tests fed with made-up frames.
//
//     CaptureQueue queue;
//     FramePixels *frame = queue.ScreenshotBuffer(bytes);   // nullptr: take it later
//     ... fill frame->rgba, width, height, stride ...
//     queue.SaveScreenshots(frame, 1);                        // screenshot000.png
//     queue.Finish();                                         // all on disk, thread ended
//
// Memory is bounded both ways: screenshots in flight hold at most
// CaptureLimits::screenshotBytes of frames (one frame always fits when no
// other is in flight), and a recording has at most recordingBuffers frames
// in flight, so a worker that falls behind costs frames of the recording or
// a later frame for a screenshot, never the frame thread's time.
//
// Every member is called from one thread (the frame thread), except what the
// worker does itself. The worker thread starts with the first work handed
// over and ends at Finish; more work after that starts it again. It runs at
// a lower priority (nice 10) than the thread that draws.
#ifndef PLATFORM_CAPTURE_QUEUE_H
#define PLATFORM_CAPTURE_QUEUE_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace gfx {

// A frame as GL reads it: RGBA rows, the BOTTOM row first, `stride` bytes
// apart, `width` x `height` of them used. Starts zeroed.
struct FramePixels {
    unsigned char *rgba = nullptr;
    std::size_t bytes = 0;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    bool forRecording = false;  // whose bound it counts against
};

struct CaptureLimits {
    std::size_t screenshotBytes = std::size_t(32) << 20;  // 9 frames of the demo's 1224 x 672
    int recordingBuffers = 3;
};

class GifFile;

class CaptureQueue {
public:
    explicit CaptureQueue(const CaptureLimits &limits = CaptureLimits());
    ~CaptureQueue();  // Finish
    CaptureQueue(const CaptureQueue &) = delete;
    CaptureQueue &operator=(const CaptureQueue &) = delete;

    // A zeroed buffer for a screenshot, or nullptr while the screenshots in
    // flight hold the bound (or memory is short).
    FramePixels *ScreenshotBuffer(std::size_t bytes);
    // Saves the frame as `copies` numbered files, screenshot000.png, ...
    void SaveScreenshots(FramePixels *frame, int copies);
    // Saves the frame under `name`, replacing that file.
    void SaveScreenshotAs(FramePixels *frame, const std::string &name);

    // One recording at a time: frames of `width` x `height`, read into
    // buffers of `frameBytes`, all of them made here, so that taking a
    // frame allocates nothing.
    void StartRecording(int width, int height, std::size_t frameBytes);
    // A zeroed buffer for the recording's next frame, or nullptr while all
    // its buffers are in flight: that frame is then not taken.
    FramePixels *RecordingBuffer();
    // The frame, on screen from `seconds` (any clock, the same for the
    // whole recording) until the next one, or until the stop.
    void AddRecordingFrame(FramePixels *frame, double seconds);
    void StopRecording(double seconds);
    // Whether the worker has ended the recording last started (a failed
    // write), so that frames for it are no longer worth reading.
    bool RecordingFailed() const;

    // Gives back a buffer that was not filled after all.
    void Discard(FramePixels *frame);

    // Until everything handed over is done: files complete, lines logged.
    void Wait();
    // Wait, then end the worker thread.
    void Finish();

private:
    struct Job {
        enum Kind { SCREENSHOTS, NAMED_SCREENSHOT, RECORDING_START, RECORDING_FRAME, RECORDING_STOP };
        Job() = default;
        explicit Job(Kind what) : kind(what) {}
        Kind kind = SCREENSHOTS;
        FramePixels *frame = nullptr;
        int copies = 0;         // SCREENSHOTS
        std::string name;       // NAMED_SCREENSHOT
        int width = 0;          // RECORDING_START
        int height = 0;
        double seconds = 0.0;   // RECORDING_FRAME, RECORDING_STOP
        unsigned generation = 0;  // the recording's
    };
    void Push(Job job);
    void Work();
    void Run(Job &job);
    void Release(FramePixels *frame);
    void FreeRecordingBuffers();  // the free ones; under lock_
    unsigned Generation() const;

    const CaptureLimits limits_;
    std::unique_ptr<GifFile> gif_;             // the worker's
    unsigned recordingGeneration_ = 0;         // the worker's: of the recording it writes
    std::atomic<unsigned> failedGeneration_{0};

    mutable std::mutex lock_;                  // guards everything below
    std::condition_variable wake_;             // work to do, or the end
    std::condition_variable idle_;             // nothing left to do
    // Jobs in a ring that only grows when full, so that a steady recording
    // allocates nothing.
    std::vector<Job> jobs_;
    std::size_t firstJob_ = 0, jobCount_ = 0;
    bool busy_ = false;                        // the worker is running a job
    bool ending_ = false;
    unsigned generation_ = 0;                  // of the recording last started
    std::size_t screenshotBytes_ = 0;          // in flight
    std::size_t recordingBytes_ = 0;           // of each recording buffer
    int recordingBuffers_ = 0;                 // in existence, free or in flight
    std::vector<FramePixels *> freeRecordingBuffers_;
    std::thread worker_;
};

}  // namespace gfx
}  // namespace platform

#endif

// The capture worker on its own, without GL or a window: made-up frames go
// in as the drawing thread would hand them over (bottom row first, rows
// wider than the picture), and the files that come out are decoded whole.
// Screenshots: a file per press, in order, each the frame upright and
// opaque; their memory bound puts a frame off rather than losing it. A
// recording: delays that add up exactly to the time recorded, also when
// frames were not taken because every buffer was in flight; a start that
// fails says so to the drawing thread, and the next one starts afresh.
// Wait and Finish return only once the work is done. The worker is held
// through the test's hook (worker_gate.h), never slowed by sleeping.
// Runs under ThreadSanitizer too (scripts/run-tests.sh).
#include "capture_queue.h"
#include "files.h"
#include "gif_summary.h"
#include "log_capture.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "worker_gate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::gfx::CaptureLimits;
using platform::gfx::CaptureQueue;
using platform::gfx::FramePixels;

constexpr int kWidth = 40, kHeight = 24;
constexpr std::size_t kStride = (kWidth + 3) * 4;  // rows of a wider scene, as GL reads them
constexpr std::size_t kFrameBytes = kStride * kHeight;

// Fills a buffer as the drawing thread's read would: scene row y lands in
// buffer row height - 1 - y; alpha is whatever the framebuffer held.
void Fill(FramePixels *frame, const std::function<Color(int, int)> &colour) {
    frame->width = kWidth;
    frame->height = kHeight;
    frame->stride = kStride;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color c = colour(x, y);
            unsigned char *p = frame->rgba + std::size_t(kHeight - 1 - y) * kStride + std::size_t(x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 77;
        }
}

// One colour with a white marker in the top-left corner (tells upright from
// upside down).
std::function<Color(int, int)> Solid(Color c) {
    return [c](int x, int y) { return x < 4 && y < 2 ? WHITE : c; };
}

// The colours of the frames handed over, one per frame.
const Color kColours[] = {Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255), Rgba(0, 255, 0, 255),
                          Rgba(255, 255, 255, 255), Rgba(0, 0, 0, 255)};

class Queue : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.reset(new ScratchDir("capture_queue"));
        dir_->ChangeInto();
    }
    void TearDown() override {
        queue_.reset();  // finishes its work in the folder first
        dir_.reset();
    }
    CaptureQueue &Make(const CaptureLimits &limits = CaptureLimits()) {
        queue_.reset(new CaptureQueue(limits));
        return *queue_;
    }
    std::unique_ptr<ScratchDir> dir_;
    std::unique_ptr<CaptureQueue> queue_;
};

void ExpectPicture(const std::string &file, Color colour) {
    const Picture png = LoadPicture(file);
    ASSERT_TRUE(png.loaded()) << file << ": " << png.error;
    EXPECT_EQ(png.width, kWidth) << file;
    EXPECT_EQ(png.height, kHeight) << file;
    EXPECT_EQ(png.channels, 3) << file << " is opaque";
    EXPECT_EQ(png.Pixel(1, 1), (WHITE)) << file << " upright: the marker at the top left";
    EXPECT_EQ(png.Pixel(1, kHeight - 1), colour) << file;
    EXPECT_EQ(png.Pixel(kWidth - 1, 5), colour) << file;
}

TEST_F(Queue, EveryCopyOfAScreenshotIsAFileOfItsOwnInOrder) {
    CaptureQueue &queue = Make();
    LogCapture log;
    const int copies[] = {3, 1};
    for (int i = 0; i < 2; ++i) {
        FramePixels *frame = queue.ScreenshotBuffer(kFrameBytes);
        ASSERT_NE(frame, nullptr);
        Fill(frame, Solid(kColours[i]));
        queue.SaveScreenshots(frame, copies[i]);
    }
    queue.Wait();
    const std::vector<std::string> lines = log.Stop();
    ASSERT_EQ(lines.size(), 4u) << log.All();
    for (int n = 0; n < 4; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot%03d.png", n);
        EXPECT_EQ(lines[n], std::string("INFO: SYSTEM: [") + name + "] Screenshot taken successfully");
        ExpectPicture(name, kColours[n < 3 ? 0 : 1]);
    }
    EXPECT_FALSE(FileExists("screenshot004.png"));
}

TEST_F(Queue, ANamedScreenshotReplacesTheFile) {
    CaptureQueue &queue = Make();
    std::FILE *f = std::fopen("mine.png", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("old", f);
    std::fclose(f);
    FramePixels *frame = queue.ScreenshotBuffer(kFrameBytes);
    ASSERT_NE(frame, nullptr);
    Fill(frame, Solid(kColours[1]));
    queue.SaveScreenshotAs(frame, "mine.png");
    queue.Wait();
    ExpectPicture("mine.png", kColours[1]);
}

// Two frames' worth of screenshots in flight at most: a third waits until
// the worker has written one, and is then taken, not lost.
TEST_F(Queue, ScreenshotsBeyondTheMemoryBoundWaitForTheWorker) {
    CaptureLimits limits;
    limits.screenshotBytes = 2 * kFrameBytes;
    CaptureQueue &queue = Make(limits);
    {
        const HeldWorker held;
        for (int i = 0; i < 2; ++i) {
            FramePixels *frame = queue.ScreenshotBuffer(kFrameBytes);
            ASSERT_NE(frame, nullptr) << i;
            Fill(frame, Solid(kColours[i]));
            queue.SaveScreenshots(frame, 1);
        }
        held.AwaitWaiting();
        EXPECT_EQ(queue.ScreenshotBuffer(kFrameBytes), nullptr) << "the bound is reached";
    }
    queue.Wait();
    FramePixels *third = queue.ScreenshotBuffer(kFrameBytes);
    ASSERT_NE(third, nullptr) << "the written ones gave their memory back";
    Fill(third, Solid(kColours[2]));
    queue.SaveScreenshots(third, 1);
    queue.Wait();
    for (int n = 0; n < 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot%03d.png", n);
        ExpectPicture(name, kColours[n]);
    }
}

TEST_F(Queue, AFrameLargerThanTheWholeBoundIsTakenWhenNoneIsInFlight) {
    CaptureLimits limits;
    limits.screenshotBytes = kFrameBytes / 2;
    CaptureQueue &queue = Make(limits);
    const HeldWorker held;
    FramePixels *frame = queue.ScreenshotBuffer(kFrameBytes);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(queue.ScreenshotBuffer(kFrameBytes), nullptr);
    queue.Discard(frame);
    frame = queue.ScreenshotBuffer(kFrameBytes);
    ASSERT_NE(frame, nullptr) << "a discarded buffer gives its memory back";
    queue.Discard(frame);
}

// A recording's frames: the times they were taken, and the stop.
struct Timing {
    const char *name;
    std::vector<double> frames;  // seconds
    double stop;
    std::vector<int> delays;     // centiseconds, worked out by hand
};

void PrintTo(const Timing &t, std::ostream *os) { *os << t.name; }

// Each delay is the difference of the times from the first frame, each
// rounded (so rounding never drifts); the last frame shows until the stop,
// at least one capture interval (4 cs). The delays add up to the time from
// the first frame to the stop.
const Timing kTimings[] = {
    {"steady", {0.0, 0.043, 0.101, 0.162}, 0.230, {4, 6, 6, 7}},
    {"late_start", {100.0, 100.043, 100.101, 100.162}, 100.230, {4, 6, 6, 7}},
    {"rounding_carries", {0.0, 0.044, 0.088, 0.132}, 0.176, {4, 5, 4, 5}},
    {"stop_right_after_a_frame", {0.0, 0.050}, 0.051, {5, 4}},
    {"one_frame", {3.0}, 3.5, {50}},
};

class RecordingTiming : public Queue, public ::testing::WithParamInterface<Timing> {};

TEST_P(RecordingTiming, DelaysAreTheTimesBetweenFrames) {
    const Timing t = GetParam();
    CaptureQueue &queue = Make();
    LogCapture log;
    queue.StartRecording(kWidth, kHeight, kFrameBytes);
    for (std::size_t i = 0; i < t.frames.size(); ++i) {
        queue.Wait();  // the worker keeps up: every frame finds a buffer
        FramePixels *frame = queue.RecordingBuffer();
        ASSERT_NE(frame, nullptr) << i;
        Fill(frame, Solid(kColours[i % 5]));
        queue.AddRecordingFrame(frame, t.frames[i]);
    }
    queue.StopRecording(t.stop);
    queue.Wait();
    const std::vector<std::string> lines = log.Stop();
    ASSERT_EQ(lines.size(), 2u) << log.All();
    EXPECT_EQ(lines[0], "INFO: SYSTEM: Started GIF recording: screenrec000.gif");
    EXPECT_EQ(lines[1], "INFO: SYSTEM: Stopped GIF recording: screenrec000.gif (" +
                            std::to_string(t.frames.size()) + " frames)");

    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_TRUE(gif.trailer);
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    EXPECT_EQ(gif.delays, t.delays);
    ASSERT_EQ(gif.Frames(), t.frames.size());
    for (std::size_t i = 0; i < gif.Frames(); ++i) {
        EXPECT_EQ(gif.At(i, 1, 1), (WHITE)) << "frame " << i << " upright";
        EXPECT_EQ(gif.At(i, kWidth - 1, kHeight - 1), kColours[i % 5]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingTiming, ::testing::ValuesIn(kTimings),
                         [](const ::testing::TestParamInfo<Timing> &info) {
                             return std::string(info.param.name);
                         });

// Two buffers, and a worker held before it has even created the file: the
// first two frames are taken, the third finds no buffer and is not taken;
// the second frame then shows until the fourth, and the delays still add up
// to the time from the first frame to the stop.
TEST_F(Queue, AFrameWithNoFreeBufferIsNotTakenAndThePreviousShowsLonger) {
    CaptureLimits limits;
    limits.recordingBuffers = 2;
    CaptureQueue &queue = Make(limits);
    {
        const HeldWorker held;
        queue.StartRecording(kWidth, kHeight, kFrameBytes);
        for (int i = 0; i < 2; ++i) {
            FramePixels *frame = queue.RecordingBuffer();
            ASSERT_NE(frame, nullptr) << i;
            Fill(frame, Solid(kColours[i]));
            queue.AddRecordingFrame(frame, 0.05 * i);
        }
        held.AwaitWaiting();
        EXPECT_EQ(queue.RecordingBuffer(), nullptr) << "both buffers are in flight";
    }
    queue.Wait();
    FramePixels *frame = queue.RecordingBuffer();
    ASSERT_NE(frame, nullptr) << "the written frames gave their buffers back";
    Fill(frame, Solid(kColours[2]));
    queue.AddRecordingFrame(frame, 0.30);
    queue.StopRecording(0.37);
    queue.Wait();

    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_TRUE(gif.trailer);
    EXPECT_EQ(gif.delays, (std::vector<int>{5, 25, 7}));
    EXPECT_EQ(gif.TotalDelay(), 37);
    ASSERT_EQ(gif.Frames(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(gif.At(i, 20, 20), kColours[i]) << "frame " << i;
}

// A start in a folder where nothing can be created: the drawing thread
// learns that the recording has ended (and stops reading frames for it);
// the next start, in a usable folder, is a recording of its own.
TEST_F(Queue, AFailedStartEndsTheRecordingAndTheNextStartsAfresh) {
    CaptureQueue &queue = Make();
    const std::string usable = dir_->Path();
    ASSERT_EQ(mkdir("gone", 0755), 0);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir((usable + "/gone").c_str()), 0);

    LogCapture log;
    queue.StartRecording(kWidth, kHeight, kFrameBytes);
    queue.Wait();
    EXPECT_TRUE(queue.RecordingFailed());
    FramePixels *lost = queue.RecordingBuffer();
    ASSERT_NE(lost, nullptr);
    Fill(lost, Solid(kColours[0]));
    queue.AddRecordingFrame(lost, 0.0);  // handed over before the news came: dropped
    queue.StopRecording(0.1);
    queue.Wait();
    const std::vector<std::string> warnings = log.Matching("WARNING");
    ASSERT_EQ(warnings.size(), 1u) << log.All();
    EXPECT_EQ(warnings[0].rfind("WARNING: SYSTEM: [screenrec000.gif] GIF recording not started: No such file", 0),
              0u)
        << warnings[0];

    ASSERT_EQ(chdir(usable.c_str()), 0);
    queue.StartRecording(kWidth, kHeight, kFrameBytes);
    EXPECT_FALSE(queue.RecordingFailed()) << "a new recording";
    FramePixels *frame = queue.RecordingBuffer();
    ASSERT_NE(frame, nullptr);
    Fill(frame, Solid(kColours[1]));
    queue.AddRecordingFrame(frame, 1.0);
    queue.StopRecording(1.2);
    queue.Wait();
    EXPECT_FALSE(queue.RecordingFailed());
    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.delays, std::vector<int>{20});
    EXPECT_EQ(gif.At(0, 20, 20), kColours[1]);
}

// Wait and Finish, called while the worker is held with a screenshot in
// hand, return only after it has been let go and has written the file. The
// worker is let go from another thread once the caller is on its way in.
struct Ending {
    const char *name;
    std::function<void(CaptureQueue &)> call;
};

void PrintTo(const Ending &e, std::ostream *os) { *os << e.name; }

class QueueEnding : public Queue, public ::testing::WithParamInterface<Ending> {};

TEST_P(QueueEnding, ReturnsOnceTheWorkInHandIsOnDisk) {
    CaptureQueue &queue = Make();
    std::atomic<bool> calling{false}, released{false};
    HeldWorker held;
    FramePixels *frame = queue.ScreenshotBuffer(kFrameBytes);
    ASSERT_NE(frame, nullptr);
    Fill(frame, Solid(kColours[2]));
    queue.SaveScreenshots(frame, 1);
    std::thread releaser([&] {
        held.AwaitWaiting();
        while (!calling.load()) std::this_thread::yield();
        released = true;
        held.Release();
    });
    calling = true;
    GetParam().call(queue);
    const bool releasedBeforeReturn = released.load();
    releaser.join();
    EXPECT_TRUE(releasedBeforeReturn) << "returned while the worker was still held";
    ExpectPicture("screenshot000.png", kColours[2]);
}

INSTANTIATE_TEST_SUITE_P(Calls, QueueEnding,
                         ::testing::Values(Ending{"wait", [](CaptureQueue &q) { q.Wait(); }},
                                           Ending{"finish", [](CaptureQueue &q) { q.Finish(); }}),
                         [](const ::testing::TestParamInfo<Ending> &info) {
                             return std::string(info.param.name);
                         });

// After Finish the thread is gone; more work starts it again.
TEST_F(Queue, WorkAfterFinishStartsTheWorkerAgain) {
    CaptureQueue &queue = Make();
    for (int i = 0; i < 2; ++i) {
        FramePixels *frame = queue.ScreenshotBuffer(kFrameBytes);
        ASSERT_NE(frame, nullptr);
        Fill(frame, Solid(kColours[i]));
        queue.SaveScreenshots(frame, 1);
        queue.Finish();
    }
    ExpectPicture("screenshot000.png", kColours[0]);
    ExpectPicture("screenshot001.png", kColours[1]);
}

}  // namespace

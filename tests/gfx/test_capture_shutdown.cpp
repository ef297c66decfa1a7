// Captures at the end of a window's life, each test with a window of its own
// (a close, once asked for, stays asked): F12 seen by the same event poll as
// Esc, the close button or a quit still gets its frame, but a window that
// can never be read holds the close only for a bounded number of frames;
// what was never taken is logged. CloseWindow returns only once a capture
// the worker is still busy with is on disk, and finishes a recording as a
// whole GIF; so does the exit of a program that never calls CloseWindow.
// The worker is held through the test's hook (worker_gate.h).
#include "files.h"
#include "gfx_test_support.h"
#include "gif_summary.h"
#include "log_capture.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "worker_gate.h"

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A frame of one colour with a white marker in its top-left corner.
void Frame(Color colour) {
    BeginDrawing();
    ClearBackground(colour);
    DrawRectangle(0, 0, 8, 4, WHITE);
    EndDrawing();
}

void ExpectShot(const std::string &name, Color colour) {
    const Picture shot = LoadPicture(name);
    ASSERT_TRUE(shot.loaded()) << name << ": " << shot.error;
    EXPECT_EQ(shot.width, 96) << name;
    EXPECT_EQ(shot.Pixel(2, 2), (WHITE)) << name;
    EXPECT_EQ(shot.Pixel(50, 40), colour) << name;
}

class CaptureShutdown : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        dir_.reset(new ScratchDir("capture_shutdown"));
        dir_->ChangeInto();
    }
    void TearDown() override {
        if (IsWindowReady()) CloseWindow();
        WaitForCaptures();
        dir_.reset();
    }
    void Open() {
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(96, 64, "capture shutdown");
        ASSERT_TRUE(IsWindowReady());
        Frame(BLACK);
    }
    std::unique_ptr<ScratchDir> dir_;
};

class CloseWithScreenshots : public CaptureShutdown, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseWithScreenshots, TheyGetTheirFrameFirst) {
    Open();
    PushKeyDown(SDLK_F12, KMOD_NONE);
    PushKeyDown(SDLK_F12, KMOD_NONE);
    GetParam().push();
    Frame(BLACK);  // its event poll sees all three
    EXPECT_FALSE(WindowShouldClose()) << "the screenshots have not been taken yet";
    Frame(kGreen);
    EXPECT_TRUE(WindowShouldClose());
    Frame(kBlue);
    EXPECT_TRUE(WindowShouldClose()) << "and it stays asked";
    WaitForCaptures();
    ExpectShot("screenshot000.png", kGreen);
    ExpectShot("screenshot001.png", kGreen);
    EXPECT_FALSE(FileExists("screenshot002.png"));
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseWithScreenshots, ::testing::ValuesIn(kCloseWays),
                         [](const ::testing::TestParamInfo<CloseWay> &info) {
                             return std::string(info.param.name);
                         });

// Every frame's size moves while it is drawn, so none can be captured: the
// close waits 60 frames (about a second at 60 Hz), then goes ahead, and the
// screenshot is logged as not saved.
TEST_F(CaptureShutdown, AWindowThatCannotBeReadHoldsTheCloseOnlySoLong) {
    Open();
    PushKeyDown(SDLK_F12, KMOD_NONE);
    PushKeyDown(SDLK_ESCAPE, KMOD_NONE);
    Frame(BLACK);
    LogCapture log;
    int held = 0;
    while (!WindowShouldClose() && held < 1000) {
        BeginDrawing();
        ClearBackground(kGreen);
        PushEventOfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED);
        EndDrawing();
        ++held;
    }
    WaitForCaptures();
    const std::vector<std::string> lines = log.Stop();
    EXPECT_EQ(held, 60);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "WARNING: SYSTEM: Screenshot not saved: no frame could be read before the window closed"});
    EXPECT_FALSE(FileExists("screenshot000.png"));
}

// Asked for, never served: CloseWindow says what was not saved.
TEST_F(CaptureShutdown, CapturesNeverTakenAreLoggedByCloseWindow) {
    Open();
    PushKeyDown(SDLK_F12, KMOD_NONE);
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Frame(BLACK);
    TakeScreenshot("named.png");
    LogCapture log;
    CloseWindow();
    const std::vector<std::string> lines = log.Stop();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "WARNING: SYSTEM: Screenshot not saved: no frame could be read before the window closed",
                         "WARNING: SYSTEM: [named.png] Screenshot not saved: no frame could be read before the "
                         "window closed",
                         "WARNING: SYSTEM: GIF recording not started: no frame could be read before the window "
                         "closed",
                         "INFO: Window closed successfully"}));
    EXPECT_FALSE(FileExists("screenshot000.png"));
    EXPECT_FALSE(FileExists("named.png"));
    EXPECT_FALSE(FileExists("screenrec000.gif"));
}

// The worker is held with the screenshot in hand when CloseWindow is
// called; it is let go from another thread once CloseWindow is on its way.
TEST_F(CaptureShutdown, CloseWindowWaitsForASlowCapture) {
    Open();
    std::atomic<bool> closing{false}, released{false};
    HeldWorker held;
    PushKeyDown(SDLK_F12, KMOD_NONE);
    Frame(BLACK);
    Frame(kGreen);
    std::thread releaser([&] {
        held.AwaitWaiting();
        while (!closing.load()) std::this_thread::yield();
        released = true;
        held.Release();
    });
    LogCapture log;
    closing = true;
    CloseWindow();
    const bool releasedBeforeReturn = released.load();
    releaser.join();
    const std::vector<std::string> lines = log.Stop();
    EXPECT_TRUE(releasedBeforeReturn) << "CloseWindow returned while the worker was held";
    EXPECT_EQ(lines, (std::vector<std::string>{"INFO: SYSTEM: [screenshot000.png] Screenshot taken successfully",
                                               "INFO: Window closed successfully"}));
    ExpectShot("screenshot000.png", kGreen);
}

// Records frames of alternating colours, 45 ms apart, until `end` stops the
// recording; the GIF is then checked whole: its trailer, a frame for every
// frame taken, their colours, and delays adding up to the time from the
// first frame to the end, within one centisecond per frame.
void RecordThenCheck(const std::function<void()> &end) {
    const unsigned long long droppedBefore = GetCaptureStats().framesDropped;
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Frame(BLACK);
    const double firstFrom = GetTime();
    Frame(kGreen);  // the recording starts and takes this one
    const double firstTo = GetTime();
    constexpr int kFrames = 6;
    for (int i = 1; i < kFrames; ++i) {
        Sleep(0.045);
        Frame(i % 2 ? kBlue : kGreen);
    }
    Sleep(0.045);
    const double endFrom = GetTime();
    end();
    const double endTo = GetTime();
    WaitForCaptures();

    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_TRUE(gif.trailer);
    const std::size_t frames = kFrames - (GetCaptureStats().framesDropped - droppedBefore);
    ASSERT_EQ(gif.Frames(), frames);
    EXPECT_EQ(gif.At(0, 50, 40), kGreen);
    for (std::size_t i = 0; i < frames; ++i) EXPECT_EQ(gif.At(i, 2, 2), (WHITE)) << "frame " << i;
    const double perFrame = double(frames);
    EXPECT_GE(gif.TotalDelay(), 100.0 * (endFrom - firstTo) - perFrame);
    EXPECT_LE(gif.TotalDelay(), 100.0 * (endTo - firstFrom) + perFrame);
}

TEST_F(CaptureShutdown, CloseWindowFinishesARecordingAsAWholeGif) {
    Open();
    LogCapture log;
    RecordThenCheck([] { CloseWindow(); });
    const std::vector<std::string> lines = log.Stop();
    ASSERT_EQ(lines.size(), 3u) << log.All();
    EXPECT_EQ(lines[0], "INFO: SYSTEM: Started GIF recording: screenrec000.gif");
    EXPECT_EQ(lines[1].rfind("INFO: SYSTEM: Stopped GIF recording: screenrec000.gif (", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "INFO: Window closed successfully");
}

const HeldWorker *heldAtExit = nullptr;
void ReleaseAtExit() { heldAtExit->Release(); }

// Runs in a child process: opens its window, records, takes a screenshot,
// all with the worker held so that none of it is written, then exits
// without CloseWindow. The worker is let go only by an exit handler that
// runs before the library's.
void ExitWithCapturesInHand() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);  // the log, for the parent to match
    SetTraceLogLevel(LOG_INFO);
    InitWindow(96, 64, "capture exit");
    if (!IsWindowReady()) _exit(3);
    heldAtExit = new HeldWorker;  // let go by ReleaseAtExit alone
    WaitForCaptures();  // the library's exit handler is registered by now
    std::atexit(ReleaseAtExit);
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Frame(BLACK);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) Sleep(0.045);
        if (i == 2) PushKeyDown(SDLK_F12, KMOD_NONE);
        Frame(i % 2 ? kBlue : kGreen);
    }
    Frame(kBlue);  // the screenshot
    Sleep(0.1);    // the last frame stays on screen until the exit
    std::exit(0);
}

TEST_F(CaptureShutdown, ExitWithoutCloseWindowFinishesEverythingInHand) {
    // Forked where the test stands (its folder, no window open, the worker
    // ended by the last CloseWindow), so the child writes where the parent
    // looks.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(ExitWithCapturesInHand(), ::testing::ExitedWithCode(0),
                "Started GIF recording: screenrec000.gif\n.*"
                "\\[screenshot000.png\\] Screenshot taken successfully\n.*"
                "Stopped GIF recording: screenrec000.gif \\(3 frames\\)\n");
    ExpectShot("screenshot000.png", kBlue);
    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_TRUE(gif.trailer);
    ASSERT_EQ(gif.Frames(), 3u);
    EXPECT_EQ(gif.At(0, 50, 40), kGreen);
    EXPECT_EQ(gif.At(1, 50, 40), kBlue);
    EXPECT_EQ(gif.At(2, 50, 40), kGreen);
    EXPECT_GE(gif.delays[2], 10) << "the last frame shows until the exit";
}

}  // namespace

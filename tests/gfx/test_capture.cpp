// Captures through the real event path: an F12 key press in SDL's queue is
// seen at the end of one frame and saves the next frame drawn, as a PNG in
// the working directory under the first free number (never over an existing
// file); Ctrl+F12 records a GIF of the frames in between; TakeScreenshot
// saves under a given name; a folder that cannot be written to costs a
// warning, not the program. The files are written by the capture worker:
// each check waits for it (WaitForCaptures) first.
#include "files.h"
#include "gfx_test_support.h"
#include "gif_summary.h"
#include "log_capture.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "worker_gate.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <cstdio>
#include <thread>

namespace {

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

// A frame of one colour with a white marker in its top-left corner (which
// tells upright from upside down).
void Frame(Color colour) {
    BeginDrawing();
    ClearBackground(colour);
    DrawRectangle(0, 0, 20, 10, WHITE);
    EndDrawing();
}

class Capture : public SharedWindow {
protected:
    void SetUp() override {
        SharedWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir_.reset(new ScratchDir("capture"));
        dir_->ChangeInto();
        Frame(BLACK);  // nothing left in the queue from earlier tests
    }
    void TearDown() override {
        WaitForCaptures();  // nothing left to write into the folder
        dir_.reset();
    }
    // Presses a key: seen at the end of the next frame, acted on in the one after.
    void Press(int key, int modifiers, Color seenIn) {
        PushKeyDown(key, modifiers);
        Frame(seenIn);
    }
    std::unique_ptr<ScratchDir> dir_;
};

TEST_F(Capture, F12SavesTheNextFrameAndNeverOverwrites) {
    Press(SDLK_F12, KMOD_NONE, BLACK);
    EXPECT_FALSE(FileExists("screenshot000.png")) << "the key is only seen at the end of that frame";
    LogCapture log;
    Frame(kGreen);
    WaitForCaptures();
    const std::vector<std::string> first = log.Stop();
    ASSERT_TRUE(FileExists("screenshot000.png"));
    EXPECT_EQ(first, std::vector<std::string>{"INFO: SYSTEM: [screenshot000.png] Screenshot taken successfully"});
    const std::string firstBytes = ReadFile("screenshot000.png");
    {
        const Picture shot = LoadPicture("screenshot000.png");
        ASSERT_TRUE(shot.loaded()) << shot.error;
        EXPECT_EQ(shot.width, kWindowWidth);
        EXPECT_EQ(shot.height, kWindowHeight);
        EXPECT_EQ(shot.Pixel(5, 5), (WHITE)) << "upright: the marker is at the top left";
        EXPECT_EQ(shot.Pixel(5, kWindowHeight - 5), kGreen);
        EXPECT_EQ(shot.Pixel(100, 100), kGreen);
    }

    // A file already holding the next number is skipped, not replaced.
    {
        std::FILE *f = std::fopen("screenshot001.png", "w");
        ASSERT_NE(f, nullptr);
        std::fputs("not mine", f);
        std::fclose(f);
    }
    Press(SDLK_F12, KMOD_NONE, BLACK);
    Frame(kBlue);
    WaitForCaptures();
    EXPECT_EQ(ReadFile("screenshot000.png"), firstBytes);
    EXPECT_EQ(ReadFile("screenshot001.png"), "not mine");
    const Picture second = LoadPicture("screenshot002.png");
    ASSERT_TRUE(second.loaded()) << second.error;
    EXPECT_EQ(second.Pixel(100, 100), kBlue);
}

TEST_F(Capture, NoKeyNoFileAndRepeatsAreIgnored) {
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&repeat);
    Frame(BLACK);
    Frame(kGreen);
    Frame(kGreen);
    WaitForCaptures();
    EXPECT_FALSE(FileExists("screenshot000.png"));
}

TEST_F(Capture, UnwritableFolderWarnsAndTheProgramRunsOn) {
    // A working directory that no longer exists: nobody, root included, can
    // create a file in it.
    ASSERT_EQ(mkdir("gone", 0755), 0);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir((dir_->Path() + "/gone").c_str()), 0);

    Press(SDLK_F12, KMOD_NONE, BLACK);
    LogCapture log;
    Frame(kGreen);
    WaitForCaptures();
    const std::vector<std::string> lines = log.Stop();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("WARNING: SYSTEM: [screenshot000.png]", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("No such file"), std::string::npos) << lines[0];

    BeginDrawing();
    ClearBackground(kBlue);
    const Pixels p = ReadScreen();
    EndDrawing();
    EXPECT_TRUE(IsWindowReady());
    EXPECT_FALSE(WindowShouldClose());
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(p.At(10, 10), kBlue);
}

TEST_F(Capture, TakeScreenshotSavesWhatIsDrawnOrTheNextFrame) {
    {
        std::FILE *f = std::fopen("inside.png", "w");  // the caller's name: overwriting is fine
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    BeginDrawing();
    ClearBackground(kRed);
    TakeScreenshot("inside.png");  // what has been drawn so far
    ClearBackground(kGreen);
    EndDrawing();

    TakeScreenshot("after.png");  // between frames: the next one is saved
    WaitForCaptures();
    EXPECT_FALSE(FileExists("after.png"));
    Frame(kBlue);
    WaitForCaptures();

    const Picture inside = LoadPicture("inside.png"), after = LoadPicture("after.png");
    ASSERT_TRUE(inside.loaded()) << inside.error;
    ASSERT_TRUE(after.loaded()) << after.error;
    EXPECT_EQ(inside.Pixel(100, 100), kRed);
    EXPECT_EQ(after.Pixel(100, 100), kBlue);
    EXPECT_EQ(after.Pixel(5, 5), (WHITE));
}

TEST_F(Capture, CtrlF12RecordsTheFramesInBetween) {
    Press(SDLK_F12, KMOD_LCTRL, BLACK);
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    Frame(kRed);  // recorded from this frame on
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        Frame(i < 6 ? kRed : kBlue);
    }
    PushKeyDown(SDLK_F12, KMOD_RCTRL);
    Frame(kBlue);
    Frame(kGreen);  // stops here, before this frame would be taken
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WaitForCaptures();
    const std::vector<std::string> lines = log.Stop();

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "INFO: SYSTEM: Started GIF recording: screenrec000.gif");
    EXPECT_EQ(lines[1].rfind("INFO: SYSTEM: Stopped GIF recording: screenrec000.gif", 0), 0u) << lines[1];
    EXPECT_FALSE(FileExists("screenshot000.png")) << "Ctrl+F12 is not F12";

    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.width, kWindowWidth);
    EXPECT_EQ(gif.height, kWindowHeight);
    ASSERT_GE(gif.Frames(), 3u);
    EXPECT_LE(gif.Frames(), 10u) << "one frame per 40 ms at most";
    EXPECT_EQ(gif.At(0, 100, 100), kRed);
    EXPECT_EQ(gif.At(gif.Frames() - 1, 100, 100), kBlue);
    for (std::size_t i = 0; i < gif.Frames(); ++i) {
        EXPECT_EQ(gif.At(i, 5, 5), (WHITE)) << "frame " << i << " upside down";
        EXPECT_NE(gif.At(i, 100, 100), kGreen) << "frame " << i;
        EXPECT_GE(gif.delays[i], 4) << "frame " << i;
    }
    EXPECT_NEAR(gif.TotalDelay(), seconds * 100.0, 8.0) << "the delays add up to the time recorded";

    // The next recording takes the next number.
    Press(SDLK_F12, KMOD_LCTRL, BLACK);
    Frame(kGreen);
    Press(SDLK_F12, KMOD_LCTRL, kGreen);
    Frame(kGreen);
    WaitForCaptures();
    const GifSummary next = ReadGif("screenrec001.gif");
    ASSERT_TRUE(next.ok) << next.error;
    ASSERT_GE(next.Frames(), 1u);
    EXPECT_EQ(next.At(0, 100, 100), kGreen);
    EXPECT_TRUE(ReadGif("screenrec000.gif").ok);
}

// Presses that reach the same event poll are a screenshot each, all of the
// one frame that serves them, under numbers of their own.
TEST_F(Capture, SeveralF12InOnePollAreAsManyFilesOfTheFrame) {
    for (int i = 0; i < 3; ++i) PushKeyDown(SDLK_F12, KMOD_NONE);
    Frame(BLACK);
    LogCapture log;
    Frame(kGreen);
    Frame(kBlue);
    WaitForCaptures();
    const std::vector<std::string> lines = log.Stop();
    ASSERT_EQ(lines.size(), 3u) << log.All();
    for (int n = 0; n < 3; ++n) {
        const std::string name = "screenshot00" + std::to_string(n) + ".png";
        EXPECT_EQ(lines[n], "INFO: SYSTEM: [" + name + "] Screenshot taken successfully");
        const Picture shot = LoadPicture(name);
        ASSERT_TRUE(shot.loaded()) << name << ": " << shot.error;
        EXPECT_EQ(shot.Pixel(5, 5), (WHITE)) << name;
        EXPECT_EQ(shot.Pixel(100, 100), kGreen) << name;
    }
    EXPECT_FALSE(FileExists("screenshot003.png"));
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The worker held (through the test's hook) from the recording's start: the
// first three frames fill its buffers, the five after them find none and are
// not taken; once it is let go, frames are taken again. None of the five is
// in the file, the frame before them stays on screen in their place, and the
// delays add up to the time from the first frame to the stop, within the
// rounding of one centisecond.
TEST_F(Capture, ASlowWorkerCostsTheRecordingFramesNotTime) {
    const unsigned long long droppedBefore = GetCaptureStats().framesDropped;
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Frame(BLACK);
    double firstFrom = 0, firstTo = 0;  // the first frame is taken in between
    {
        const HeldWorker held;
        for (int i = 0; i < 8; ++i) {
            if (i > 0) Sleep(0.045);
            if (i == 0) firstFrom = GetTime();
            Frame(i < 3 ? kRed : kGreen);
            if (i == 0) firstTo = GetTime();
        }
        EXPECT_EQ(held.AwaitWaiting(), CAPTURE_WORK_RECORDING_START) << "held before the file was made";
    }
    WaitForCaptures();
    for (int i = 0; i < 4; ++i) {
        Sleep(0.045);
        if (i == 3) PushKeyDown(SDLK_F12, KMOD_LCTRL);  // seen at the end of the last blue frame
        Frame(kBlue);
    }
    Sleep(0.045);
    const double stopFrom = GetTime();
    Frame(kGreen);  // the stop, before this frame would be taken
    const double stopTo = GetTime();
    WaitForCaptures();
    EXPECT_EQ(GetCaptureStats().framesDropped - droppedBefore, 5u);

    const GifSummary gif = ReadGif("screenrec000.gif");
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_TRUE(gif.trailer);
    ASSERT_EQ(gif.Frames(), 7u);
    for (std::size_t i = 0; i < gif.Frames(); ++i)
        EXPECT_EQ(gif.At(i, 100, 100), i < 3 ? kRed : kBlue) << "frame " << i;
    EXPECT_GE(gif.delays[2], 5 * 4 + 4) << "the last red frame stays on while the others are not taken";
    EXPECT_GE(gif.TotalDelay(), 100.0 * (stopFrom - firstTo) - 1.0);
    EXPECT_LE(gif.TotalDelay(), 100.0 * (stopTo - firstFrom) + 1.0);
}

}  // namespace

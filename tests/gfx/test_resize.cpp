// A window resized from outside, each test with its own real window under
// the X server. Another X client (xdotool, run as a child process) resizes
// it: the library puts it back to the scene's size, and what is then drawn,
// shown and captured is the whole scene. A size the window keeps for a while
// (set through SDL here, as a window manager that refuses the way back would
// leave it) shows the scene's top-left at the window's top-left, and a
// capture holds exactly what the window shows: the drawn pixels, never the
// bytes of an earlier frame or of no frame at all. What the window shows is
// read from the X server itself, so the program runs on a virtual display of
// its own: on a shared one another test's window may lie over ours.
#include "files.h"
#include "gfx_test_support.h"
#include "log_capture.h"
#include "png_io.h"
#include "scratch_dir.h"
#include "virtual_display.h"
#include "x_screen.h"

#include <SDL.h>
#include <gif_lib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts this program's own display before any test opens a window (SDL and
// xdotool find it through DISPLAY); without Xvfb every test fails.
class OwnDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(display_.Start(&why)) << "no virtual display: " << why;
        setenv("DISPLAY", display_.Name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override { display_.Stop(); }

private:
    VirtualDisplay display_;
};
::testing::Environment *const ownDisplay = ::testing::AddGlobalTestEnvironment(new OwnDisplay);

constexpr int kSceneWidth = 320;
constexpr int kSceneHeight = 240;
constexpr int kCell = 16;

// The pattern a frame draws: every 16 x 16 cell its own colour, and every
// frame its own blue, so that a pixel tells where and when it was drawn.
Color Expected(int x, int y, int frame) {
    return Rgba(x / kCell * 12, y / kCell * 16, 40 + frame * 20, 255);
}

void DrawPattern(int frame) {
    ClearBackground(Rgba(1, 2, 3, 255));
    for (int y = 0; y < kSceneHeight; y += kCell)
        for (int x = 0; x < kSceneWidth; x += kCell) DrawRectangle(x, y, kCell, kCell, Expected(x, y, frame));
}

void PatternFrame(int frame) {
    BeginDrawing();
    DrawPattern(frame);
    EndDrawing();
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Polls `done` for up to `seconds`; `step` runs between two polls.
bool Within(double seconds, const std::function<bool()> &done, const std::function<void()> &step) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
    }
    return true;
}

// The first pixel (x, y) of w x h where `actual` differs from `expected`;
// "" when none does.
std::string FirstDifference(int w, int h, const std::function<Color(int, int)> &actual,
                            const std::function<Color(int, int)> &expected) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color a = actual(x, y), e = expected(x, y);
            if (a != e) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is ";
                PrintTo(a, &out);
                out << ", drawn was ";
                PrintTo(e, &out);
                return out.str();
            }
        }
    return "";
}

class ResizedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        dir_.reset(new ScratchDir("resize"));
        dir_->ChangeInto();
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(kSceneWidth, kSceneHeight, "resized");
        SetTraceLogLevel(LOG_INFO);
        ASSERT_TRUE(IsWindowReady());
        window_ = SDL_GL_GetCurrentWindow();
        screen_.reset(new XScreen);
        ASSERT_TRUE(screen_->Ready()) << "no X11 window, or no connection to its server";
        xwindow_ = screen_->Window();
        PatternFrame(0);
    }
    void TearDown() override {
        screen_.reset();
        if (IsWindowReady()) CloseWindow();
        dir_.reset();
    }

    // The window's size as the X server has it.
    std::pair<int, int> ServerSize() { return screen_->Size(); }
    bool WaitServerSize(int w, int h, bool drawFrames) {
        return Within(3.0, [&] { return ServerSize() == std::make_pair(w, h); },
                      [&] {
                          if (drawFrames) PatternFrame(0);
                          Sleep(0.01);
                      });
    }
    // Waits until the window shows frame `frame`'s pattern over w x h (the
    // driver hands the picture to the X server on its own connection), then
    // says where it does not.
    std::string ShowsFrame(int frame, int w, int h) {
        std::string difference = "no picture";
        Within(2.0,
               [&] {
                   const std::vector<Color> shown = screen_->Read(w, h);
                   if (shown.empty()) return false;
                   difference = FirstDifference(
                       w, h, [&](int x, int y) { return shown[std::size_t(y) * w + x]; },
                       [frame](int x, int y) { return Expected(x, y, frame); });
                   return difference.empty();
               },
               [] { Sleep(0.02); });
        return difference;
    }
    // F12 in one frame, the screenshot taken in the next that the window's
    // size holds still for; every one of them draws `frame`.
    bool Screenshot(int frame, platform::DecodedPng &png) {
        PushKeyDown(SDLK_F12, KMOD_NONE);
        PatternFrame(frame - 1);
        for (int i = 0; i < 100 && !FileExists("screenshot000.png"); ++i) {
            PatternFrame(frame);
            WaitForCaptures();
        }
        char why[128];
        return platform::DecodePngFile("screenshot000.png", png, why, sizeof why);
    }
    static std::string PngDifference(const platform::DecodedPng &png, int frame) {
        return FirstDifference(
            png.width, png.height,
            [&png](int x, int y) {
                const unsigned char *p = png.pixels + (std::size_t(y) * png.width + x) * png.channels;
                return Rgba(p[0], p[1], p[2], 255);
            },
            [frame](int x, int y) { return Expected(x, y, frame); });
    }

    std::unique_ptr<ScratchDir> dir_;
    SDL_Window *window_ = nullptr;
    std::unique_ptr<XScreen> screen_;
    unsigned long xwindow_ = 0;
};

// Runs `xdotool windowsize <window> <w> <h>` and waits for it.
bool XdotoolResize(unsigned long window, int w, int h) {
    const std::string id = std::to_string(window), ws = std::to_string(w), hs = std::to_string(h);
    const pid_t child = fork();
    if (child == 0) {
        execlp("xdotool", "xdotool", "windowsize", id.c_str(), ws.c_str(), hs.c_str(), (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Size {
    const char *name;
    int width, height;
};

void PrintTo(const Size &s, std::ostream *os) { *os << s.name; }

const Size kSizes[] = {{"smaller", 200, 120}, {"larger", 400, 300}, {"narrower_taller", 250, 280}};

std::string SizeName(const ::testing::TestParamInfo<Size> &info) { return info.param.name; }

class FromOutside : public ResizedWindow, public ::testing::WithParamInterface<Size> {};

TEST_P(FromOutside, IsPutBackAndCapturedWhole) {
    const Size size = GetParam();
    ASSERT_TRUE(XdotoolResize(xwindow_, size.width, size.height)) << "xdotool failed";
    ASSERT_TRUE(WaitServerSize(size.width, size.height, false)) << "the X server never resized the window";

    LogCapture log;
    const bool putBack = WaitServerSize(kSceneWidth, kSceneHeight, true);
    const std::vector<std::string> lines = log.Matching("DISPLAY:");
    ASSERT_TRUE(putBack) << "still " << ServerSize().first << "x" << ServerSize().second;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "INFO: DISPLAY: Window resized from outside to " + std::to_string(size.width) +
                            "x" + std::to_string(size.height) + ": put back to 320x240");
    EXPECT_FALSE(WindowShouldClose());

    PatternFrame(0);
    platform::DecodedPng png;
    ASSERT_TRUE(Screenshot(3, png));
    EXPECT_EQ(png.width, kSceneWidth);
    EXPECT_EQ(png.height, kSceneHeight);
    EXPECT_EQ(PngDifference(png, 3), "");
    std::free(png.pixels);
    EXPECT_EQ(ShowsFrame(3, kSceneWidth, kSceneHeight), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FromOutside, ::testing::ValuesIn(kSizes), SizeName);

// A size the window keeps: the one asked of SDL directly, which the library
// takes as the program's own wish and leaves alone.
class KeptSize : public ResizedWindow, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        ResizedWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const Size size = GetParam();
        // SDL waits a moment for the X server to take its own size change;
        // on a busy machine the wait can run out, the change then comes in
        // as if from outside, and the library rightly puts the window back.
        // Such an attempt is no test of a kept size: ask again.
        bool kept = false;
        for (int attempt = 0; attempt < 10 && !kept; ++attempt) {
            LogCapture log;
            SDL_SetWindowSize(window_, size.width, size.height);
            const bool reached = WaitServerSize(size.width, size.height, false);
            for (int i = 0; i < 5; ++i) PatternFrame(0);
            const bool putBack = !log.Matching("resized from outside").empty();
            log.Stop();
            kept = reached && !putBack && ServerSize() == std::make_pair(size.width, size.height);
            if (!kept) {
                ASSERT_TRUE(WaitServerSize(kSceneWidth, kSceneHeight, true));
            }
        }
        ASSERT_TRUE(kept) << "the size did not stay";
        shownWidth_ = std::min(kSceneWidth, size.width);
        shownHeight_ = std::min(kSceneHeight, size.height);
    }
    int shownWidth_ = 0, shownHeight_ = 0;
};

TEST_P(KeptSize, ShowsTheSceneFromTheTopLeft) {
    PatternFrame(4);
    EXPECT_EQ(ShowsFrame(4, shownWidth_, shownHeight_), "");
}

TEST_P(KeptSize, ReadsOnlyWhatTheWindowShows) {
    std::vector<unsigned char> rgba(std::size_t(kSceneWidth) * kSceneHeight * 4, 0xa5);
    BeginDrawing();
    DrawPattern(5);
    const bool read = ReadScreenPixels(rgba.data());
    EndDrawing();
    ASSERT_TRUE(read);
    const std::string difference = FirstDifference(
        kSceneWidth, kSceneHeight,
        [&rgba](int x, int y) {
            const unsigned char *p = rgba.data() + (std::size_t(y) * kSceneWidth + x) * 4;
            return Rgba(p[0], p[1], p[2], p[3]);
        },
        [this](int x, int y) {
            const bool shown = x < shownWidth_ && y < shownHeight_;
            return shown ? Expected(x, y, 5) : Rgba(0xa5, 0xa5, 0xa5, 0xa5);
        });
    EXPECT_EQ(difference, "") << "the canary stands where the window shows nothing";
}

TEST_P(KeptSize, ScreenshotHasTheShownSizeAndOnlyDrawnPixels) {
    platform::DecodedPng png;
    ASSERT_TRUE(Screenshot(6, png));
    EXPECT_EQ(png.width, shownWidth_);
    EXPECT_EQ(png.height, shownHeight_);
    EXPECT_EQ(PngDifference(png, 6), "");
    std::free(png.pixels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeptSize, ::testing::ValuesIn(kSizes), SizeName);

// Colours that the recorder's palette holds exactly (no dither).
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

void Solid(Color c) {
    BeginDrawing();
    ClearBackground(c);
    EndDrawing();
}

// Frames while the window shows less than the recording's size are not
// taken: every frame in the file is one that filled it.
TEST_F(ResizedWindow, RecordingSkipsFramesWhileTheWindowShowsLess) {
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Solid(kRed);
    auto frames = [](Color c) {
        for (int i = 0; i < 4; ++i) {
            Sleep(0.045);
            Solid(c);
        }
    };
    frames(kRed);
    SDL_SetWindowSize(window_, 200, 120);
    ASSERT_TRUE(WaitServerSize(200, 120, false));
    frames(kGreen);
    SDL_SetWindowSize(window_, kSceneWidth, kSceneHeight);
    ASSERT_TRUE(WaitServerSize(kSceneWidth, kSceneHeight, false));
    frames(kBlue);
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Solid(kBlue);
    Solid(kBlue);
    WaitForCaptures();

    int error = 0;
    GifFileType *gif = DGifOpenFileName("screenrec000.gif", &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, kSceneWidth);
    EXPECT_EQ(gif->SHeight, kSceneHeight);
    int red = 0, blue = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        ASSERT_EQ(image.ImageDesc.Width, kSceneWidth);
        ASSERT_EQ(image.ImageDesc.Height, kSceneHeight);
        const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        auto at = [&](int x, int y) {
            const GifColorType c = map->Colors[image.RasterBits[y * kSceneWidth + x]];
            return Rgba(c.Red, c.Green, c.Blue, 255);
        };
        const Color colour = at(0, 0);
        EXPECT_NE(colour, kGreen) << "frame " << i << " was taken while the window showed less";
        EXPECT_EQ(at(kSceneWidth - 1, kSceneHeight - 1), colour) << "frame " << i << " is not whole";
        EXPECT_EQ(at(250, 200), colour) << "frame " << i << " is not whole";
        red += colour == kRed;
        blue += colour == kBlue;
    }
    EXPECT_GE(red, 1);
    EXPECT_GE(blue, 1);
    DGifCloseFile(gif, &error);
}

}  // namespace

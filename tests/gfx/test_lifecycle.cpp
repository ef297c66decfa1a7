// The life of a window, each test with its own: what InitWindow gives
// (size, title, a fixed-size window), the frame time (0 before the first
// frame, then end-to-end between EndDrawing calls), the three ways a window
// is asked to close, CloseWindow finishing a recording and logging its line
// last, and a program without a display or without OpenGL 3.3, where every
// call must be safe, the loop must end at once and the exit status is 1; and
// a video driver named by the user, used as named.
#include "files.h"
#include "gfx_test_support.h"
#include "log_capture.h"
#include "png_files.h"
#include "scratch_dir.h"

#include <SDL.h>
#include <gif_lib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void Frame() {
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(0, 0, 8, 8, WHITE);
    EndDrawing();
}

class OwnWindow : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_DISPLAY(); }
    void TearDown() override {
        if (IsWindowReady()) CloseWindow();
    }
    void Open(int width = 96, int height = 64, const char *title = "lifecycle") {
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(width, height, title);
        SetTraceLogLevel(LOG_INFO);
        ASSERT_TRUE(IsWindowReady());
    }
};

TEST_F(OwnWindow, IsAFixedSizeWindowWithItsTitle) {
    Open(123, 45, "- title -");
    EXPECT_EQ(GetScreenWidth(), 123);
    EXPECT_EQ(GetScreenHeight(), 45);
    EXPECT_FALSE(WindowShouldClose());
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 123);
    EXPECT_EQ(h, 45);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "- title -");
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
}

TEST_F(OwnWindow, FrameTimeIsZeroUntilAFrameEndsThenSpansEndToEnd) {
    Open();
    EXPECT_EQ(GetFrameTime(), 0.0f);
    const double t0 = GetTime();
    EXPECT_GE(t0, 0.0);
    EXPECT_LT(t0, 5.0);

    BeginDrawing();
    EXPECT_EQ(GetFrameTime(), 0.0f) << "nothing has finished yet";
    Sleep(0.030);
    EndDrawing();
    const float first = GetFrameTime();
    EXPECT_GE(first, 0.030f) << "the first frame runs from its BeginDrawing";
    EXPECT_LT(first, 2.0f);

    // Time spent outside BeginDrawing/EndDrawing belongs to the frame too.
    Sleep(0.040);
    BeginDrawing();
    EndDrawing();
    EXPECT_GE(GetFrameTime(), 0.040f);
    const double t1 = GetTime();
    EXPECT_GE(t1 - t0, 0.070);
    EXPECT_GE(GetTime(), t1);
}

TEST_F(OwnWindow, ShippedLibraryIgnoresFakeSpikeSettings) {
    setenv("PLATFORM_FAKE_SPIKE_EVERY", "2", 1);
    setenv("PLATFORM_FAKE_SPIKE_FACTOR", "7", 1);
    Open();
    const float spike = float(7 * 0.0166666666666667);
    for (int i = 0; i < 6; ++i) {
        Frame();
        EXPECT_NE(GetFrameTime(), spike) << "frame " << i + 1;
    }
    unsetenv("PLATFORM_FAKE_SPIKE_EVERY");
    unsetenv("PLATFORM_FAKE_SPIKE_FACTOR");
}

class CloseRequest : public OwnWindow, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseRequest, IsSeenByTheEventPollOfEndDrawing) {
    Open();
    Frame();
    EXPECT_FALSE(WindowShouldClose());
    GetParam().push();
    EXPECT_FALSE(WindowShouldClose()) << "events are read at the end of a frame";
    Frame();
    EXPECT_TRUE(WindowShouldClose());
    Frame();
    EXPECT_TRUE(WindowShouldClose()) << "and it stays asked";
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseRequest, ::testing::ValuesIn(kCloseWays),
                         [](const ::testing::TestParamInfo<CloseWay> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(OwnWindow, OtherKeysDoNotClose) {
    Open();
    PushKeyDown(SDLK_SPACE, KMOD_NONE);
    PushKeyDown(SDLK_F11, KMOD_NONE);
    Frame();
    Frame();
    EXPECT_FALSE(WindowShouldClose());
}

TEST_F(OwnWindow, CloseWindowFinishesTheRecordingAndLogsItsLineLast) {
    ScratchDir dir("close");
    dir.ChangeInto();
    Open();
    const Texture2D t = LoadTexture("absent.png");  // a failed load among the rest
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    Frame();
    Frame();  // recording now
    Frame();

    LogCapture log;
    UnloadTexture(t);
    CloseWindow();
    const std::vector<std::string> lines = log.Stop();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "INFO: Window closed successfully");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("INFO: SYSTEM: Stopped GIF recording: screenrec000.gif", 0), 0u)
        << lines[lines.size() - 2];

    int error = 0;
    GifFileType *gif = DGifOpenFileName("screenrec000.gif", &error);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_GE(gif->ImageCount, 1);
    DGifCloseFile(gif, &error);

    // Closed: the loop would end, and every call is still safe.
    EXPECT_FALSE(IsWindowReady());
    EXPECT_TRUE(WindowShouldClose());
    LogCapture after;
    Frame();
    CloseWindow();
    EXPECT_TRUE(after.Stop().empty());
}

// Runs in a child process (the environment differs): no window could be
// had, so every call must be harmless, the program's own exit handler must
// run as usual and the process must still end with status 1. Failed checks
// are reported on stderr and end the child at once with status 2, past every
// exit handler; otherwise it ends as a program returning 0 from main does.
struct NoWindowCase {
    const char *name;
    bool needsDisplay;
    std::function<void()> environment;
    const char *error;  // the start of the ERROR line
};

// Parameterised tests print their case by name.
void PrintTo(const NoWindowCase &c, std::ostream *os) { *os << c.name; }

const NoWindowCase kNoWindowCases[] = {
    {"no_video_driver", false,
     [] {
         // Nothing to show a window on: with none of these SDL would fall
         // back on drivers that show nothing.
         for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
             unsetenv(name);
     },
     "ERROR: DISPLAY: No video driver can show a window (x11: DISPLAY is not set; wayland: "
     "WAYLAND_DISPLAY is not set"},
    {"empty_driver_name", false,
     [] {
         for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
         setenv("SDL_VIDEODRIVER", "", 1);  // names none: SDL alone would take any
     },
     "ERROR: DISPLAY: No video driver can show a window (x11: DISPLAY is not set; wayland: "
     "WAYLAND_DISPLAY is not set"},
    {"named_driver_without_display", false,
     [] {
         setenv("DISPLAY", ":4321", 1);  // nothing listens there
         setenv("SDL_VIDEODRIVER", "x11", 1);
     },
     "ERROR: DISPLAY: Video driver x11, named in SDL_VIDEODRIVER, did not start (cannot reach DISPLAY :4321)"},
    // No 3.3 core context, or one that offers less: either is said under GL.
    {"no_gl_3_3", true, [] { setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1); }, "ERROR: GL: "},
};

void SceneExitHandler() { std::fprintf(stderr, "the program's exit handler ran\n"); }

void RunWithoutWindow(const NoWindowCase &c) {
    int failures = 0;
    auto check = [&failures](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };
    c.environment();
    ScratchDir dir("nowindow");
    dir.ChangeInto();
    std::vector<unsigned char> white(16, 255);
    WritePng("white.png", PNG_COLOR_TYPE_RGB_ALPHA, 2, 2, white);
    std::FILE *f = std::fopen("pass.fs", "w");
    std::fputs("#version 330\nout vec4 finalColor;\nvoid main() { finalColor = vec4(1.0); }\n", f);
    std::fclose(f);

    LogCapture log;
    InitWindow(64, 48, "no window");
    std::atexit(SceneExitHandler);  // as the scene registers its own after start-up
    const bool ready = IsWindowReady();
    const bool shouldClose = WindowShouldClose();
    const Texture2D texture = LoadTexture("white.png");
    const RenderTexture2D target = LoadRenderTexture(32, 32);
    const Shader shader = LoadShader(nullptr, "pass.fs");
    for (int frame = 0; frame < 3; ++frame) {
        BeginTextureMode(target);
        ClearBackground(BLACK);
        DrawRectangle(0, 0, 4, 4, WHITE);
        DrawRing(Vector2{10, 10}, 0, 5, 0, 360, 0, WHITE);
        EndTextureMode();
        BeginDrawing();
        BeginShaderMode(shader);
        BeginBlendMode(BLEND_ADDITIVE);
        DrawTexturePro(texture, Rectangle{0, 0, 2, 2}, Rectangle{0, 0, 4, 4}, Vector2{0, 0}, 0, WHITE);
        DrawTextureRec(target.texture, Rectangle{0, 0, 32, -32}, Vector2{0, 0}, WHITE);
        EndBlendMode();
        EndShaderMode();
        TakeScreenshot("shot.png");
        EndDrawing();
    }
    unsigned char pixel[4];
    const bool read = ReadScreenPixels(pixel);
    UnloadShader(shader);
    UnloadRenderTexture(target);
    UnloadTexture(texture);
    CloseWindow();
    const std::vector<std::string> lines = log.Stop();

    check(!ready, "IsWindowReady is false");
    check(shouldClose, "WindowShouldClose is true");
    check(texture.id == 0 && target.id == 0 && shader.id == 0, "GPU loads return id 0");
    check(GetFrameTime() == 0.0f, "no frame time");
    check(!read, "no pixels to read");
    check(!FileExists("shot.png"), "no screenshot");
    check(GetFrameDrawCalls() == 0 && GetTotalDrawCalls() == 0, "nothing drawn");
    int errors = 0;
    bool named = false, closedLine = false;
    for (const std::string &l : lines) {
        errors += l.rfind("ERROR: ", 0) == 0;
        named = named || l.rfind(c.error, 0) == 0;
        closedLine = closedLine || l.find("Window closed") != std::string::npos;
    }
    check(errors == 1, "one ERROR line");
    check(named, c.error);
    check(!closedLine, "no window was opened, so none is closed");
    if (failures) {
        for (const std::string &l : lines) std::fprintf(stderr, "%s\n", l.c_str());
        std::fflush(stderr);
        _exit(2);
    }
    // From here on the log shares stderr, so the order of the last lines shows.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    std::exit(0);  // what returning 0 from main does
}

class NoWindow : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindow, EveryCallIsSafeTheLoopEndsAndTheExitStatusIsOne) {
    const NoWindowCase c = GetParam();
    if (c.needsDisplay && !HaveDisplay()) GTEST_SKIP() << "DISPLAY is not set";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithoutWindow(c), ::testing::ExitedWithCode(1),
                "the program's exit handler ran\nINFO: SYSTEM: Ending with exit status 1: InitWindow "
                "could not open a window\n$");
}

INSTANTIATE_TEST_SUITE_P(Causes, NoWindow, ::testing::ValuesIn(kNoWindowCases),
                         [](const ::testing::TestParamInfo<NoWindowCase> &info) {
                             return std::string(info.param.name);
                         });

// A driver named in SDL_VIDEODRIVER is used as named, even one that shows
// nothing; whether GL then works there or not, the child does what the log
// says: a window made ready ends with status 0, an ERROR ends with status 1.
void RunOnOffscreenDriver() {
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    SetTraceLogLevel(LOG_INFO);
    InitWindow(64, 48, "offscreen");
    if (IsWindowReady()) {
        BeginDrawing();
        ClearBackground(WHITE);
        EndDrawing();
        CloseWindow();
    }
    std::fprintf(stderr, "main returns\n");
    std::exit(0);
}

TEST(NamedDriver, IsUsedAsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunOnOffscreenDriver(),
                [](int status) {
                    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
                },
                "(\\(video driver offscreen\\).*INFO: DISPLAY: Ready: 64x48.*INFO: Window closed "
                "successfully\nmain returns\n$)|(ERROR: GL: .*main returns\nINFO: SYSTEM: Ending with exit "
                "status 1: InitWindow could not open a window\n$)");
}

}  // namespace

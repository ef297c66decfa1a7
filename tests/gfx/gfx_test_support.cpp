// Helpers for the window and drawing tests: pixel reads, textures made on the
// fly, key events and the shared window.
#include "gfx_test_support.h"
#include "log_capture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

bool HaveDisplay() {
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

::testing::AssertionResult ColorNear(const char *actualText, const char *expectedText, const char *,
                                     Color actual, Color expected, int tolerance) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (!off(actual.r, expected.r) && !off(actual.g, expected.g) && !off(actual.b, expected.b) &&
        !off(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    std::ostringstream a, e;
    PrintTo(actual, &a);
    PrintTo(expected, &e);
    return ::testing::AssertionFailure() << actualText << " is " << a.str() << ", expected "
                                         << expectedText << " = " << e.str() << " within " << tolerance;
}

Color Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return Color{1, 2, 3, 4};
    const unsigned char *p = rgba.data() + (std::size_t(y) * width + x) * 4;
    return Color{p[0], p[1], p[2], p[3]};
}

Pixels ReadTarget(RenderTexture2D target) {
    Pixels p;
    p.width = target.texture.width;
    p.height = target.texture.height;
    std::vector<unsigned char> raw(std::size_t(p.width) * p.height * 4);
    if (!ReadRenderTexturePixels(target, raw.data())) return Pixels{};
    p.rgba.resize(raw.size());
    const std::size_t row = std::size_t(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + y * row, raw.data() + (p.height - 1 - y) * row, row);
    return p;
}

Pixels ReadScreen() {
    Pixels p;
    p.width = GetScreenWidth();
    p.height = GetScreenHeight();
    p.rgba.resize(std::size_t(p.width) * p.height * 4);
    if (!ReadScreenPixels(p.rgba.data())) return Pixels{};
    return p;
}

Pixels RenderInto(RenderTexture2D target, Color background, const std::function<void()> &draw) {
    BeginTextureMode(target);
    ClearBackground(background);
    draw();
    EndTextureMode();
    return ReadTarget(target);
}

Texture2D MakeTexture(int width, int height, const std::function<Color(int, int)> &colour) {
    std::vector<unsigned char> texels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color c = colour(x, y);
            unsigned char *t = texels.data() + (std::size_t(y) * width + x) * 4;
            t[0] = c.r, t[1] = c.g, t[2] = c.b, t[3] = c.a;
        }
    Image image{texels.data(), width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    return LoadTextureFromImage(image);
}

void PushKeyDown(int sdlKeycode, int sdlModifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = 0;
    event.key.keysym.sym = SDL_Keycode(sdlKeycode);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(SDL_Keycode(sdlKeycode));
    event.key.keysym.mod = Uint16(sdlModifiers);
    SDL_PushEvent(&event);
}

void PushEventOfType(unsigned int sdlEventType, int windowEvent) {
    SDL_Event event{};
    event.type = sdlEventType;
    if (sdlEventType == SDL_WINDOWEVENT) event.window.event = Uint8(windowEvent);
    SDL_PushEvent(&event);
}

const CloseWay kCloseWays[3] = {
    {"escape_key", [] { PushKeyDown(SDLK_ESCAPE, KMOD_NONE); }},
    {"quit_event", [] { PushEventOfType(SDL_QUIT); }},
    {"window_close_button", [] { PushEventOfType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE); }},
};

void PrintTo(const CloseWay &way, std::ostream *os) { *os << way.name; }

namespace {
RenderTexture2D sharedCanvas{};

// Closes the shared window after the last test, so that the run ends the
// way a program does (and leak checkers see everything released).
class CloseSharedWindow : public ::testing::Environment {
public:
    void TearDown() override {
        if (!IsWindowReady()) return;
        UnloadRenderTexture(sharedCanvas);
        sharedCanvas = RenderTexture2D{};
        CloseWindow();
    }
};
::testing::Environment *const closeSharedWindow =
    ::testing::AddGlobalTestEnvironment(new CloseSharedWindow);
}  // namespace

void SharedWindow::SetUpTestSuite() {
    // Only warnings outside log captures: keeps the test output readable.
    LogCapture::QuietLevel() = LOG_WARNING;
    SetTraceLogLevel(LOG_WARNING);
    if (!HaveDisplay() || IsWindowReady()) return;
    InitWindow(kWindowWidth, kWindowHeight, "gfx tests");
    sharedCanvas = LoadRenderTexture(kWindowWidth, kWindowHeight);
}

void SharedWindow::SetUp() {
    if (!HaveDisplay()) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(IsWindowReady()) << "no window on DISPLAY " << std::getenv("DISPLAY");
    ASSERT_NE(sharedCanvas.id, 0u);
    // The window outlives every test, and so would whatever a test leaves
    // set: its shader, blend mode or target, and drawing it never ended with
    // a frame (which would count in the next test's frame). Start each test
    // in the defaults, with a finished frame behind it. Key presses still
    // queued are dropped first, so this frame acts on none of them.
    EndShaderMode();
    EndBlendMode();
    EndTextureMode();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    BeginDrawing();
    EndDrawing();
}

RenderTexture2D SharedWindow::canvas() { return sharedCanvas; }

// gfx_test_support.h - what the window and drawing tests share.
//
// Tests draw for real (SDL window, Mesa's software OpenGL under Xvfb) and
// read the pixels back. The display comes from DISPLAY; without one every
// test skips. Most executables share one window opened for the whole run
// (WindowEnvironment); tests that are about opening and closing windows open
// their own.
//
//     TEST_F(SharedWindow, Something) {
//         Pixels p = RenderInto(canvas(), BLACK, [] { DrawRectangle(1, 1, 4, 4, WHITE); });
//         EXPECT_COLOR_NEAR(p.At(2, 2), WHITE, 0);
//     }
#ifndef ZEK_TEST_GFX_SUPPORT_H
#define ZEK_TEST_GFX_SUPPORT_H

#include "color_compare.h"
#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

bool HaveDisplay();

#define SKIP_WITHOUT_DISPLAY() \
    do { \
        if (!HaveDisplay()) GTEST_SKIP() << "DISPLAY is not set"; \
    } while (0)

::testing::AssertionResult ColorNear(const char *, const char *, const char *, Color actual,
                                     Color expected, int tolerance);
#define EXPECT_COLOR_NEAR(actual, expected, tolerance) \
    EXPECT_PRED_FORMAT3(ColorNear, actual, expected, tolerance)

// Pixels top row first: At(x, y) is what was drawn at scene (x, y).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    Color At(int x, int y) const;
    bool Empty() const { return rgba.empty(); }
};

// The render texture's pixels in scene order (its GL rows flipped).
Pixels ReadTarget(RenderTexture2D target);
// The frame being drawn (call between BeginDrawing and EndDrawing).
Pixels ReadScreen();
// Clears the target, runs `draw` in texture mode and reads the result.
Pixels RenderInto(RenderTexture2D target, Color background, const std::function<void()> &draw);

// A texture whose texel (x, y) (top row first) is colour(x, y).
Texture2D MakeTexture(int width, int height, const std::function<Color(int, int)> &colour);

// Puts a key press in SDL's queue, as the window would get it from X.
void PushKeyDown(int sdlKeycode, int sdlModifiers);
void PushEventOfType(unsigned int sdlEventType, int windowEvent = 0);

// The ways a window is asked to close, each put in SDL's queue as the
// window system would deliver it: Esc, the close button, and a quit (what
// SDL makes of SIGINT and SIGTERM). For tables of cases.
struct CloseWay {
    const char *name;
    void (*push)();
};
extern const CloseWay kCloseWays[3];
void PrintTo(const CloseWay &way, std::ostream *os);

// One window for the whole test executable, 320 x 240, plus a render
// texture of the same size to draw test scenes into.
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
class SharedWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    static RenderTexture2D canvas();
};

#endif

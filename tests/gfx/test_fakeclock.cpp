// The test build's fake clock (platform_gfx_fakeclock): with
// PLATFORM_FAKE_SPIKE_EVERY=N and PLATFORM_FAKE_SPIKE_FACTOR=F set before
// InitWindow, every Nth frame time GetFrameTime reports is F sixtieths of a
// second exactly, and the others are the real measurements.
#include "gfx_test_support.h"

#include <cstdlib>

namespace {

void Frame() {
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
}

TEST(FakeClock, EveryNthFrameTimeIsTheSpike) {
    SKIP_WITHOUT_DISPLAY();
    setenv("PLATFORM_FAKE_SPIKE_EVERY", "4", 1);
    setenv("PLATFORM_FAKE_SPIKE_FACTOR", "6", 1);
    InitWindow(64, 48, "fake clock");
    ASSERT_TRUE(IsWindowReady());
    const float spike = float(6 * 0.0166666666666667);
    EXPECT_EQ(GetFrameTime(), 0.0f);
    for (int frame = 1; frame <= 12; ++frame) {
        Frame();
        if (frame % 4 == 0)
            EXPECT_EQ(GetFrameTime(), spike) << "frame " << frame;
        else
            EXPECT_NE(GetFrameTime(), spike) << "frame " << frame;
        EXPECT_GT(GetFrameTime(), 0.0f) << "frame " << frame;
    }
    CloseWindow();

    // Without the settings the clock is the real one.
    unsetenv("PLATFORM_FAKE_SPIKE_EVERY");
    unsetenv("PLATFORM_FAKE_SPIKE_FACTOR");
    InitWindow(64, 48, "real clock");
    ASSERT_TRUE(IsWindowReady());
    for (int frame = 1; frame <= 8; ++frame) {
        Frame();
        EXPECT_NE(GetFrameTime(), spike) << "frame " << frame;
    }
    CloseWindow();
}

}  // namespace

// Very long frames through the real frame-time path: the real main() runs
// in a real window with the platform's test clock, which makes every 30th
// measured frame last 1000 frames' worth. The phases must stay finite and be
// back in range within 15 ordinary frames of each hitch.
#include "phases.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

int DemoMain(int, char **);

namespace {

constexpr unsigned long long FRAMES = 200;
bool allFinite = true;
int spikes = 0;
int checkedInRange = 0;
int outOfRangeLate = 0;
int sinceSpike = 1000;
float highestLogo = 0.0f;

bool InRange() {
    bool ok = spinAngle >= 0.0f && spinAngle < 360.0f && scrollOffset >= 0.0f &&
              scrollOffset <= 50000.0f && logoAngle >= 0.0f && logoAngle <= 360.0f &&
              waveAngle >= 0.0f && waveAngle <= 360.0f;
    for (float a : layerAngle) ok = ok && a >= 0.0f && a < 360.0f;
    return ok;
}

}  // namespace

extern "C" bool PlatformOnFrameEnd(unsigned long long frame) {
    // The phases here are those this frame was drawn with.
    float all[] = {spinAngle, scrollOffset, logoAngle, waveAngle,
                   layerAngle[0], layerAngle[1], layerAngle[2], layerAngle[3]};
    for (float v : all) allFinite = allFinite && std::isfinite(v);
    highestLogo = std::max(highestLogo, logoAngle);
    ++sinceSpike;
    if (sinceSpike > 15) {
        ++checkedInRange;
        if (!InRange()) ++outOfRangeLate;
    }
    // This frame time is what the next pass advances by.
    if (GetFrameTime() > 10.0f) {
        ++spikes;
        sinceSpike = -1;  // the next frame is drawn with the hitch applied
    }
    return frame >= FRAMES;
}

TEST(LongFrames, PhasesStayFiniteAndComeBackIntoRange) {
    setenv("PLATFORM_FAKE_SPIKE_EVERY", "30", 1);
    setenv("PLATFORM_FAKE_SPIKE_FACTOR", "1000", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(DemoMain(0, nullptr), 0);
    EXPECT_GE(spikes, 5);
    EXPECT_GT(highestLogo, 360.0f);  // a hitch really pushed a phase out of range
    EXPECT_TRUE(allFinite);
    EXPECT_GT(checkedInRange, 50);
    EXPECT_EQ(outOfRangeLate, 0);
}

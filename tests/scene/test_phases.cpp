// The per-frame phase advance: increments, the frame factor's divisor, and
// the one-subtraction wraps with their at-or-above / strictly-above limits.
#include "phases.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void ResetPhases() {
    spinAngle = scrollOffset = logoAngle = waveAngle = 0.0f;
    for (float &a : layerAngle) a = 0.0f;
}

float FromBits(unsigned bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

class Phases : public ::testing::Test {
protected:
    void SetUp() override { ResetPhases(); }
};

TEST_F(Phases, FirstPassHasFrameTimeZeroAndMovesNothing) {
    AdvancePhases(FrameFactor(0.0f));
    EXPECT_EQ(spinAngle, 0.0f);
    EXPECT_EQ(scrollOffset, 0.0f);
    EXPECT_EQ(logoAngle, 0.0f);
    EXPECT_EQ(waveAngle, 0.0f);
    for (float a : layerAngle) EXPECT_EQ(a, 0.0f);
}

TEST_F(Phases, FrameFactorDividesByTheDecimalConstant) {
    // At this frame time the decimal divisor and 1/60 give different floats.
    const float t = FromBits(0x3c87fcc4);
    EXPECT_EQ(FrameFactor(t), FromBits(0x3f7ef9ef));
    EXPECT_NE(FrameFactor(t), float(double(t) / (1.0 / 60.0)));
    EXPECT_EQ(FrameFactor(1.0f / 60.0f), 1.0f);
}

TEST_F(Phases, OneSixtyHertzFrameAddsEachIncrement) {
    AdvancePhases(1.0f);
    EXPECT_EQ(spinAngle, 0.5f);
    EXPECT_EQ(scrollOffset, 8.0f);
    EXPECT_EQ(layerAngle[0], 0.03f);
    EXPECT_EQ(layerAngle[1], 0.04f);
    EXPECT_EQ(layerAngle[2], 0.05f);
    EXPECT_EQ(layerAngle[3], 0.06f);
    EXPECT_EQ(logoAngle, 1.0f);
    EXPECT_EQ(waveAngle, 4.0f);
}

TEST_F(Phases, SumsAreFormedInDoubleAndRoundedOnce) {
    // At this factor a float product and sum would land one unit lower.
    const float k = 0.900395751f;
    layerAngle[0] = 100.0f;
    AdvancePhases(k);
    EXPECT_EQ(layerAngle[0], float(100.0 + 0.03 * double(k)));
    EXPECT_NE(layerAngle[0], 100.0f + 0.03f * k);
}

TEST_F(Phases, SpinAndLayerAnglesReachingExactly360BecomeZero) {
    spinAngle = 359.5f;
    layerAngle[0] = 359.97f;  // + 0.03 rounds to exactly 360 in float
    AdvancePhases(1.0f);
    EXPECT_EQ(spinAngle, 0.0f);
    EXPECT_EQ(layerAngle[0], 0.0f);
}

TEST_F(Phases, LogoWaveAndScrollAtTheirLimitStayUntilTheNextPass) {
    logoAngle = 359.0f;
    waveAngle = 356.0f;
    scrollOffset = 49992.0f;
    AdvancePhases(1.0f);
    EXPECT_EQ(logoAngle, 360.0f);
    EXPECT_EQ(waveAngle, 360.0f);
    EXPECT_EQ(scrollOffset, 50000.0f);
    AdvancePhases(1.0f);
    EXPECT_EQ(logoAngle, 1.0f);
    EXPECT_EQ(waveAngle, 4.0f);
    EXPECT_EQ(scrollOffset, 8.0f);
}

TEST_F(Phases, AHugeFrameWrapsOnceAndComesBackLater) {
    AdvancePhases(1000.0f);
    EXPECT_EQ(logoAngle, 640.0f);      // 1000 - 360, still out of range
    EXPECT_EQ(scrollOffset, 8000.0f);  // below the limit: no wrap
    EXPECT_EQ(spinAngle, 140.0f);      // 500 - 360
    EXPECT_EQ(waveAngle, 3640.0f);     // 4000 - 360
    AdvancePhases(1.0f);
    EXPECT_EQ(logoAngle, 281.0f);  // 641 - 360
    for (int pass = 0; pass < 10; ++pass) AdvancePhases(1.0f);
    EXPECT_LE(waveAngle, 360.0f);
}

}  // namespace

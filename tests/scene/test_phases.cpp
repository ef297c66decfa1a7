// The per-frame phase advance: increments, the frame factor's divisor, and
// the one-subtraction wraps with their at-or-above / strictly-above limits.
#include "phases.h"

#include <gtest/gtest.h>

#include <cmath>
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
    void TearDown() override { ResetPhases(); }  // as the process starts them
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
    // Frame times (as bits) where float(double(t) / 0.0166666666666667)
    // differs from the other ways of forming the factor: dividing by the
    // double nearest 1/60 or multiplying by 60 (in double or float) lands one
    // unit higher on the first five; dividing in float by the constant
    // rounded to float lands one unit lower on the last.
    const struct { unsigned t, k; bool byOneSixtieth; } cases[] = {
        {0x3c87fcc4, 0x3f7ef9ef, true},   // 0.0166 s
        {0x3c8888a8, 0x3f80001d, true},   // just over 1/60 s
        {0x3be38e48, 0x3ed55563, true},   // about 1/144 s
        {0x3d0888a8, 0x4000001d, true},   // about 1/30 s
        {0x3dcccce8, 0x40c00019, true},   // about 0.1 s
        {0x3c888891, 0x3f800008, false},  // just over 1/60 s
    };
    for (const auto &c : cases) {
        const float t = FromBits(c.t);
        EXPECT_EQ(FrameFactor(t), FromBits(c.k)) << std::hex << c.t;
        // Each case does tell the forms apart.
        if (c.byOneSixtieth) {
            EXPECT_NE(float(double(t) / (1.0 / 60.0)), FromBits(c.k)) << std::hex << c.t;
            EXPECT_NE(float(double(t) * 60.0), FromBits(c.k)) << std::hex << c.t;
            EXPECT_NE(t * 60.0f, FromBits(c.k)) << std::hex << c.t;
        } else {
            EXPECT_NE(t / float(0.0166666666666667), FromBits(c.k)) << std::hex << c.t;
        }
    }
    EXPECT_EQ(FrameFactor(1.0f / 60.0f), 1.0f);
    EXPECT_EQ(FrameFactor(0.0f), 0.0f);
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

TEST_F(Phases, EachLayerSumIsRoundedOnce) {
    // For each layer: old + rate * F in double, rounded once. A float sum, a
    // float product, or the rate held as a float lands one unit lower here
    // (one unit higher for layer 2).
    const struct { int layer; float old, k, expected; } cases[] = {
        {0, 100.0f, 0x1.cf9b56p-1f, 0x1.901bd2p+6f},
        {1, 0x1.5152d4p-5f, 0x1.e2e0dcp-2f, 0x1.ebd83ap-5f},
        {2, 0x1.3114aap-6f, 0x1.664852p+1f, 0x1.44c2d6p-3f},
        {3, 100.0f, 0x1.c78056p-1f, 0x1.9036aap+6f},
    };
    for (const auto &c : cases) {
        ResetPhases();
        layerAngle[c.layer] = c.old;
        AdvancePhases(c.k);
        EXPECT_EQ(layerAngle[c.layer], c.expected) << c.layer;
    }
}

TEST_F(Phases, EachPhaseWrapsAtItsOwnLimit) {
    // Each phase brought by one real advance exactly onto its limit, and one
    // float either side of it. Spin and layer angles wrap at or above 360;
    // the scroll offset strictly above 50000; the logo and wave phases
    // strictly above 360. The wrap is one subtraction of the limit.
    constexpr float BELOW_360 = 0x1.67fffep+8f;  // 359.99997
    constexpr float PAST_360 = 0x1p-15f;         // 360.00003 - 360
    const struct { const char *name; float *phase; float old, expected; } cases[] = {
        {"spin", &spinAngle, 359.5f, 0.0f},
        {"spin", &spinAngle, std::nextafter(359.5f, 0.0f), BELOW_360},
        {"layer 0", &layerAngle[0], 359.97f, 0.0f},
        {"layer 0", &layerAngle[0], std::nextafter(359.97f, 0.0f), BELOW_360},
        {"layer 1", &layerAngle[1], 359.96f, 0.0f},
        {"layer 1", &layerAngle[1], std::nextafter(359.96f, 0.0f), BELOW_360},
        {"layer 2", &layerAngle[2], 359.95f, 0.0f},
        {"layer 2", &layerAngle[2], std::nextafter(359.95f, 0.0f), BELOW_360},
        {"layer 3", &layerAngle[3], 359.94f, 0.0f},
        {"layer 3", &layerAngle[3], std::nextafter(359.94f, 0.0f), BELOW_360},
        {"scroll", &scrollOffset, 49992.0f, 50000.0f},
        {"scroll", &scrollOffset, std::nextafter(49992.0f, 60000.0f), 0x1p-8f},
        {"logo", &logoAngle, 359.0f, 360.0f},
        {"logo", &logoAngle, std::nextafter(359.0f, 400.0f), PAST_360},
        {"wave", &waveAngle, 356.0f, 360.0f},
        {"wave", &waveAngle, std::nextafter(356.0f, 400.0f), PAST_360},
    };
    for (const auto &c : cases) {
        ResetPhases();
        *c.phase = c.old;
        AdvancePhases(1.0f);
        EXPECT_EQ(*c.phase, c.expected) << c.name << " from " << c.old;
    }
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
    EXPECT_EQ(logoAngle, 281.0f);   // 641 - 360
    EXPECT_EQ(waveAngle, 3284.0f);  // 3644 - 360: one subtraction a pass
    // 356 less per pass until it is back in range.
    const float wave[] = {2928, 2572, 2216, 1860, 1504, 1148, 792, 436, 80, 84};
    for (float expected : wave) {
        AdvancePhases(1.0f);
        EXPECT_EQ(waveAngle, expected);
    }
}

}  // namespace

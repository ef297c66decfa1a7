// The loop seam measure on made-up signals: a tone that fits the loop joins
// cleanly, one cut mid-cycle clicks, one that fades out drops in level.
#include "loop_seam.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int RATE = 8000;
constexpr long WINDOW = RATE / 10;

// Two seconds of stereo tone; `level(t)` shapes its loudness.
template <typename Level>
std::vector<float> Tone(double hertz, Level level) {
    std::vector<float> s;
    for (long i = 0; i < 2 * RATE; ++i) {
        const double t = double(i) / RATE;
        const float v = float(0.5 * level(t) * std::sin(2.0 * M_PI * hertz * t));
        s.push_back(v);
        s.push_back(0.5f * v);
    }
    return s;
}

TEST(LoopSeamMeasure, ToneOfWholeCyclesJoinsCleanly) {
    const LoopSeam seam = MeasureLoopSeam(Tone(250.0, [](double) { return 1.0; }), 2, WINDOW);
    EXPECT_LT(seam.levelDifferenceDb, 0.1);
    EXPECT_LE(seam.jump, seam.typicalStep);
}

TEST(LoopSeamMeasure, ToneCutMidCycleClicks) {
    const LoopSeam seam = MeasureLoopSeam(Tone(250.125, [](double) { return 1.0; }), 2, WINDOW);
    EXPECT_LT(seam.levelDifferenceDb, 0.1);
    EXPECT_GT(seam.jump, seam.typicalStep);
}

TEST(LoopSeamMeasure, FadingToneDropsInLevel) {
    const LoopSeam seam =
        MeasureLoopSeam(Tone(250.0, [](double t) { return t < 1.5 ? 1.0 : 1.0 - 1.8 * (t - 1.5); }), 2,
                        WINDOW);
    EXPECT_GT(seam.levelDifferenceDb, 3.0);
}

}  // namespace

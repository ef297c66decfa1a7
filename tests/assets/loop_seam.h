// Measures of how a looping track joins its end to its start.
//
// A seamless loop keeps its level across the join and steps from its last
// sample to its first no further than it steps between neighbouring samples
// on either side. Both are measured per channel over a window each side of
// the join; the worst channel is reported.
#ifndef ZEK_TEST_LOOP_SEAM_H
#define ZEK_TEST_LOOP_SEAM_H

#include <vector>

struct LoopSeam {
    double levelDifferenceDb = 0.0;  // |RMS of the end - RMS of the start|, dB
    double jump = 0.0;               // |first sample - last sample|
    double typicalStep = 0.0;        // 99th percentile of |steps| near the join
};

// `samples` interleaved with `channels` per frame; windows of `window` frames.
LoopSeam MeasureLoopSeam(const std::vector<float> &samples, int channels, long window);

#endif

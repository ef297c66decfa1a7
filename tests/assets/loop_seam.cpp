// Loop seam arithmetic (see loop_seam.h). The worst channel wins each
// measure; the jump is judged against that same channel's steps.
#include "loop_seam.h"

#include <algorithm>
#include <cmath>

namespace {

// Root mean square of channel c over frames from .. from + count - 1 of the interleaved samples;
// count must be above zero, which the window check in MeasureLoopSeam guarantees.
double Rms(const std::vector<float> &s, int channels, int c, long from, long count) {
    double sum = 0.0;
    for (long i = from; i < from + count; ++i) sum += double(s[i * channels + c]) * s[i * channels + c];
    return std::sqrt(sum / double(count));
}

double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace

LoopSeam MeasureLoopSeam(const std::vector<float> &samples, int channels, long window) {
    LoopSeam worst;
    const long frames = long(samples.size()) / channels;
    // Bad arguments, or too few frames for two windows that do not overlap, give the all-zero
    // result.
    if (channels <= 0 || window <= 1 || frames < 2 * window) return worst;
    double worstExcess = -1e300;
    for (int c = 0; c < channels; ++c) {
        const double end = Rms(samples, channels, c, frames - window, window);
        const double start = Rms(samples, channels, c, 0, window);
        // Both ends silent counts as no difference; only one silent counts as 1e9 dB, so it
        // outweighs any real level gap.
        const double difference = (end > 0.0 && start > 0.0) ? std::fabs(Decibels(end / start))
                                  : (end == start ? 0.0 : 1e9);
        worst.levelDifferenceDb = std::max(worst.levelDifferenceDb, difference);

        // The steps come from inside each window, never the last-to-first step itself, so the jump
        // is not judged against itself. With window 100 there are 198 steps and rank 198 * 99 /
        // 100 = 196.
        std::vector<double> steps;
        for (long i = frames - window + 1; i < frames; ++i)
            steps.push_back(std::fabs(double(samples[i * channels + c]) - samples[(i - 1) * channels + c]));
        for (long i = 1; i < window; ++i)
            steps.push_back(std::fabs(double(samples[i * channels + c]) - samples[(i - 1) * channels + c]));
        const std::size_t rank = steps.size() * 99 / 100;
        std::nth_element(steps.begin(), steps.begin() + long(rank), steps.end());
        const double typical = steps[rank];
        const double jump = std::fabs(double(samples[c]) - samples[(frames - 1) * channels + c]);
        // The jump and the typical step reported both come from the channel whose jump most
        // exceeds its own typical step. Starting at -1e300 means the first channel is always
        // taken.
        if (jump - typical > worstExcess) {
            worstExcess = jump - typical;
            worst.jump = jump;
            worst.typicalStep = typical;
        }
    }
    return worst;
}

// Measurements on captured audio; see signal_analysis.h.
#include "signal_analysis.h"

#include <cmath>
#include <cstdio>

namespace {
// acos(-1) is pi.
const double kPi = std::acos(-1.0);
}

// fread counts whole floats, so trailing bytes that do not make a whole float are dropped. A file
// that cannot be opened gives an empty vector.
std::vector<float> ReadCapture(const std::string &path) {
    std::vector<float> samples;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return samples;
    float block[4096];
    for (std::size_t n; (n = std::fread(block, sizeof(float), 4096, f)) > 0;)
        samples.insert(samples.end(), block, block + n);
    std::fclose(f);
    return samples;
}

// Frame i of channel c sits at index i * channels + c. For example, with stereo, frame 3 of
// channel 1 is index 7. The loop also stops at the end of the data, so an endFrame past it just
// gives fewer samples.
std::vector<float> ChannelOf(const std::vector<float> &interleaved, int channels, int channel,
                             std::size_t firstFrame, std::size_t endFrame) {
    std::vector<float> x;
    for (std::size_t i = firstFrame; i < endFrame && i * channels + channel < interleaved.size(); ++i)
        x.push_back(interleaved[i * channels + channel]);
    return x;
}

// first is set only at the first loud frame, and last moves on with every loud frame. With nothing
// loud, found stays false and both stay 0. Samples after the last whole frame are not looked at.
SoundSpan FindSound(const std::vector<float> &interleaved, int channels, float threshold) {
    SoundSpan span;
    const std::size_t frames = interleaved.size() / std::size_t(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            if (std::fabs(interleaved[i * channels + c]) >= threshold) {
                if (!span.found) span.first = i;
                span.found = true;
                span.last = i;
            }
        }
    }
    return span;
}

// An empty input gives 0 instead of dividing by zero.
double Rms(const std::vector<float> &x) {
    if (x.empty()) return 0.0;
    double sum = 0.0;
    for (float v : x) sum += double(v) * v;
    return std::sqrt(sum / double(x.size()));
}

// Fewer than two samples give 0.
double MaxStep(const std::vector<float> &x) {
    double step = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) step = std::fmax(step, std::fabs(double(x[i]) - x[i - 1]));
    return step;
}

// Any sample at or above the threshold resets the run.
std::size_t LongestQuietRun(const std::vector<float> &x, float threshold) {
    std::size_t longest = 0, run = 0;
    for (float v : x) {
        run = std::fabs(v) < threshold ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return longest;
}

double ZeroCrossingFrequency(const std::vector<float> &x, double sampleRate) {
    double firstCrossing = -1.0, lastCrossing = -1.0;
    long crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            // The crossing is placed by straight-line interpolation. For example, x[i-1] = -0.25
            // and x[i] = 0.75 put it 0.25 of a sample after i-1. The divisor is never zero,
            // because x[i] >= 0 > x[i-1].
            const double t = double(i - 1) + double(-x[i - 1]) / (double(x[i]) - x[i - 1]);
            if (crossings == 0) firstCrossing = t;
            lastCrossing = t;
            ++crossings;
        }
    }
    // The rate is whole cycles between the first and last crossings over the time they span. For
    // example, 11 crossings spanning 400 samples at 8000 Hz give 10 * 8000 / 400 = 200 Hz.
    if (crossings < 2) return 0.0;
    return double(crossings - 1) * sampleRate / (lastCrossing - firstCrossing);
}

ToneMeasure MeasureTone(const std::vector<float> &x, std::size_t first, std::size_t count,
                        double frequency, double sampleRate) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * kPi * frequency / sampleRate;
    // For amplitude 0.5 over whole cycles, the magnitude of re and im is count * 0.25, and 2 *
    // count * 0.25 / count gives back 0.5.
    for (std::size_t k = 0; k < count && first + k < x.size(); ++k) {
        re += x[first + k] * std::cos(w * double(k));
        im -= x[first + k] * std::sin(w * double(k));
    }
    // For a sin(w k + p): X = (count / 2) * a * e^{i (p - pi/2)}.
    return ToneMeasure{2.0 * std::hypot(re, im) / double(count), std::atan2(im, re) + kPi / 2.0};
}

// The largest step a sine takes between samples happens across its zero crossing. For example,
// amplitude 0.5 at 250 Hz and 8000 Hz gives 2 * 0.5 * sin(pi / 32), about 0.098.
double SineMaxStep(double amplitude, double frequency, double sampleRate) {
    return 2.0 * amplitude * std::sin(kPi * frequency / sampleRate);
}

// signal_analysis.h - measurements on captured audio.
//
// Captures are what SDL's disk driver wrote: interleaved 32-bit float frames
// in the device's format. The measurements are the ones a listener would
// notice: level (RMS), pitch (zero crossings), clicks (sample-to-sample
// jumps), dropouts (runs of near silence) and drift (the phase of a tone,
// window by window, which moves if samples are lost or repeated).
#ifndef ZEK_TEST_AUDIO_SIGNAL_ANALYSIS_H
#define ZEK_TEST_AUDIO_SIGNAL_ANALYSIS_H

#include <cstddef>
#include <string>
#include <vector>

// Interleaved float samples of a raw capture file (empty if unreadable).
std::vector<float> ReadCapture(const std::string &path);

// One channel of interleaved frames [firstFrame, endFrame).
std::vector<float> ChannelOf(const std::vector<float> &interleaved, int channels, int channel,
                             std::size_t firstFrame, std::size_t endFrame);

// The frames from the first to the last one where any channel reaches
// `threshold` in magnitude; found == false in silence.
struct SoundSpan {
    bool found = false;
    std::size_t first = 0;
    std::size_t last = 0;
};
SoundSpan FindSound(const std::vector<float> &interleaved, int channels, float threshold);

double Rms(const std::vector<float> &x);
double MaxStep(const std::vector<float> &x);  // largest |x[n+1] - x[n]|
// Longest run of samples with |x| below `threshold`.
std::size_t LongestQuietRun(const std::vector<float> &x, float threshold);
// Frequency from the rising zero crossings (interpolated between samples).
double ZeroCrossingFrequency(const std::vector<float> &x, double sampleRate);

// Amplitude and phase of the component at `frequency` in x[first, first+count)
// (a single-bin DFT; exact for a whole number of cycles).
struct ToneMeasure {
    double amplitude;
    double phase;  // radians, relative to the window's first sample
};
ToneMeasure MeasureTone(const std::vector<float> &x, std::size_t first, std::size_t count,
                        double frequency, double sampleRate);

// Largest peak step a sine of this amplitude and frequency takes between samples.
double SineMaxStep(double amplitude, double frequency, double sampleRate);

#endif

// The chip-style sound sources: pulse, triangle and noise.
//
// Each oscillator starts from the same state for every note, so identical
// notes render identically (drums sound like samples, as on the old chips).
// The pulse is band-limited; the triangle can be stepped to 16 levels for the
// gritty 4-bit bass; the noise is a 15-bit shift register.
#ifndef ZEK_TOOLS_MUSIC_OSCILLATORS_H
#define ZEK_TOOLS_MUSIC_OSCILLATORS_H

#include <cstdint>

class PulseOscillator {
public:
    // One sample at `frequency` Hz with the high part lasting `duty` (0..1)
    // of each cycle. Zero-mean, peak-to-peak 1.
    double Next(double frequency, double duty);

private:
    double phase_ = 0.0;
};

class TriangleOscillator {
public:
    // One sample in -1..1; `stepped` rounds it to 16 levels.
    double Next(double frequency, bool stepped);

private:
    double phase_ = 0.25;  // starts at zero, rising
};

class NoiseGenerator {
public:
    // One sample (-1 or 1), the register clocked at `rate` Hz.
    double Next(double rate);

private:
    std::uint16_t bits_ = 1;
    double clock_ = 0.0;
};

// A first-difference high-pass that brightens noise: out = (x - previous) / 2.
class Brightener {
public:
    double Next(double x) {
        const double out = 0.5 * (x - previous_);
        previous_ = x;
        return out;
    }

private:
    double previous_ = 0.0;
};

#endif

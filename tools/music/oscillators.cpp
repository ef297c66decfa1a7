// Oscillator arithmetic: phase accumulators, polyBLEP edges, the LFSR.
//
// The pulse's band limit is a polyBLEP correction at each of its two edges,
// which keeps the high notes from turning harsh.
#include "oscillators.h"

#include "timing.h"

namespace {

// PolyBLEP residual of a unit step at phase 0 for phase t with increment dt.
double Blep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

}  // namespace

double PulseOscillator::Next(double frequency, double duty) {
    const double dt = frequency * SECONDS_PER_SAMPLE;
    const double t = phase_;
    double value = (t < duty ? 1.0 : 0.0) - duty;
    // Rising edge at phase 0, falling edge at phase `duty`.
    value += 0.5 * Blep(t, dt);
    value -= 0.5 * Blep(Wrap(t + 1.0 - duty), dt);
    phase_ = Wrap(phase_ + dt);
    return value;
}

double TriangleOscillator::Next(double frequency, bool stepped) {
    const double t = phase_;
    double value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
    if (stepped) {
        // 16 levels from -1 to 1, as a 4-bit DAC would give.
        const int level = int((value + 1.0) * 7.5 + 0.5);
        value = level / 7.5 - 1.0;
    }
    phase_ = Wrap(phase_ + frequency * SECONDS_PER_SAMPLE);
    return value;
}

double NoiseGenerator::Next(double rate) {
    clock_ += rate * SECONDS_PER_SAMPLE;
    while (clock_ >= 1.0) {
        clock_ -= 1.0;
        const std::uint16_t feedback = ((bits_ ^ (bits_ >> 1)) & 1u);
        bits_ = std::uint16_t((bits_ >> 1) | (feedback << 14));
    }
    return (bits_ & 1u) ? -1.0 : 1.0;
}

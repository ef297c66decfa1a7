// The voices: oscillator plus envelope per note. Envelopes are polynomial
// (linear ramps, (1 - t/T)^n decays) so each ends at exactly zero and the
// note has a known, finite length.
#include "voices.h"

#include "oscillators.h"
#include "pitch.h"
#include "timing.h"

namespace {

// Ramp rises linearly from 0 at t = 0 to 1 at `length` and then stays at 1.
double Ramp(double t, double length) { return t >= length ? 1.0 : t / length; }

// (1 - t/length)^power, zero from `length` on.
double Decay(double t, double length, int power) {
    if (t >= length) return 0.0;
    // For example, at t = length/2 with power 2 the result is 0.5² = 0.25.
    const double left = 1.0 - t / length;
    double value = 1.0;
    for (int i = 0; i < power; ++i) value *= left;
    return value;
}

// A triangle-shaped wobble, -1..1, `rate` cycles a second.
double Wobble(double t, double rate) {
    double phase = t * rate;
    // Dropping the whole cycles leaves the phase in [0, 1) for t ≥ 0. The wave is -1 at phase 0, 0
    // at 0.25, 1 at 0.5 and 0 at 0.75.
    phase -= double(long(phase));
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

// Held note envelope: attack, fall to a sustain level, hold, release.
struct Held {
    // These are times in seconds, except `sustain`, which is the level the note falls to from 1
    // over `fall` seconds after the attack.
    double attack, fall, sustain, release;
    double Body(double t) const {
        return t < attack ? t / attack : 1.0 - (1.0 - sustain) * Ramp(t - attack, fall);
    }
    double At(double t, double gate) const {
        if (t < gate) return Body(t);
        // After the gate, the level reached at the gate falls linearly to zero over `release`, so
        // the envelope has no jump. For the lead with a 0.1 s gate that level is 1 - 0.35 × 0.64 =
        // 0.776.
        return Body(gate) * (1.0 - Ramp(t - gate, release));
    }
    // Each held voice sizes its buffer as gate plus Tail, so the release reaches zero by the
    // buffer's end.
    double Tail() const { return release; }
};

constexpr Held LEAD_ENVELOPE{0.004, 0.15, 0.65, 0.08};
constexpr Held HARMONY_ENVELOPE{0.015, 0.4, 0.7, 0.12};
constexpr Held BASS_ENVELOPE{0.003, 0.5, 0.8, 0.025};

// Seconds are rounded to the nearest sample; 0.16 s gives 7056.
int Samples(double seconds) { return int(seconds * SAMPLE_RATE + 0.5); }

std::vector<float> RenderLead(const NoteEvent &n, double gate) {
    PulseOscillator pulse;
    const double base = NoteFrequency(n.pitch);
    std::vector<float> out(Samples(gate + LEAD_ENVELOPE.Tail()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        // A half-duty chirp at the attack, then a narrow, slowly sweeping pulse.
        const double duty = t < 0.03 ? 0.5 : 0.25 + 0.08 * Wobble(t, 1.5);
        // The 5.5 Hz vibrato is absent for the first 0.15 s, then its depth grows to ±0.5% over
        // the next 0.2 s.
        const double depth = 0.005 * Ramp(t - 0.15 > 0.0 ? t - 0.15 : 0.0, 0.2);
        const double frequency = base * (1.0 + depth * Wobble(t, 5.5));
        out[i] = float(n.level * LEAD_ENVELOPE.At(t, gate) * pulse.Next(frequency, duty));
    }
    return out;
}

std::vector<float> RenderHarmony(const NoteEvent &n, double gate) {
    PulseOscillator pulse;
    const double frequency = NoteFrequency(n.pitch);
    std::vector<float> out(Samples(gate + HARMONY_ENVELOPE.Tail()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        out[i] = float(n.level * HARMONY_ENVELOPE.At(t, gate) * pulse.Next(frequency, 0.5));
    }
    return out;
}

std::vector<float> RenderPluck(const NoteEvent &n, double duty, double length) {
    PulseOscillator pulse;
    const double frequency = NoteFrequency(n.pitch);
    std::vector<float> out(Samples(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        // A pluck's length is fixed by the caller and ignores the note's length. It rises over 2
        // ms, then decays quadratically to zero at its end.
        const double envelope = Ramp(t, 0.002) * Decay(t, length, 2);
        out[i] = float(n.level * envelope * pulse.Next(frequency, duty));
    }
    return out;
}

std::vector<float> RenderBass(const NoteEvent &n, double gate) {
    TriangleOscillator triangle;
    const double frequency = NoteFrequency(n.pitch);
    std::vector<float> out(Samples(gate + BASS_ENVELOPE.Tail()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        out[i] = float(n.level * BASS_ENVELOPE.At(t, gate) * triangle.Next(frequency, true));
    }
    return out;
}

std::vector<float> RenderKick(const NoteEvent &n) {
    TriangleOscillator triangle;
    std::vector<float> out(Samples(0.22));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        // The kick's pitch starts at 160 Hz and falls on a cubic curve to 45 Hz by 70 ms.
        const double frequency = 45.0 + 115.0 * Decay(t, 0.07, 3);
        out[i] = float(n.level * Ramp(t, 0.001) * Decay(t, 0.22, 2) * triangle.Next(frequency, false));
    }
    return out;
}

std::vector<float> RenderSnare(const NoteEvent &n) {
    NoiseGenerator noise;
    TriangleOscillator tone;
    std::vector<float> out(Samples(0.16));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        const double hiss = 0.75 * Decay(t, 0.16, 3) * noise.Next(22050.0);
        // The snare is hiss plus a short tone whose pitch falls from 190 Hz to 150 Hz over its
        // first 30 ms.
        const double body = 0.6 * Decay(t, 0.06, 2) * tone.Next(150.0 + 40.0 * Decay(t, 0.03, 1), false);
        out[i] = float(n.level * Ramp(t, 0.001) * (hiss + body));
    }
    return out;
}

std::vector<float> RenderHiss(const NoteEvent &n, double length, int power) {
    NoiseGenerator noise;
    Brightener bright;
    std::vector<float> out(Samples(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) * SECONDS_PER_SAMPLE;
        const double sample = bright.Next(noise.Next(44100.0));
        out[i] = float(n.level * Ramp(t, 0.001) * Decay(t, length, power) * sample);
    }
    return out;
}

}  // namespace

// `pan` runs from -1 (left) to 1 (right), and `echo` is the share sent to the echo. Bass and kick
// stay centred with no echo.
VoicePlacement PlacementOf(Voice voice) {
    switch (voice) {
    case Voice::Lead: return {0.0, 0.35};
    case Voice::Harmony: return {0.35, 0.3};
    case Voice::Arpeggio: return {-0.4, 0.25};
    case Voice::Stab: return {0.2, 0.2};
    case Voice::Bass: return {0.0, 0.0};
    case Voice::Kick: return {0.0, 0.0};
    case Voice::Snare: return {0.05, 0.08};
    case Voice::HatClosed: return {0.3, 0.0};
    case Voice::HatOpen: return {-0.25, 0.05};
    case Voice::Crash: return {-0.15, 0.0};
    }
    return {0.0, 0.0};
}

std::vector<float> RenderNote(const NoteEvent &note) {
    // This converts the note's sixteenths to seconds; one step is 5292 / 44100 = 0.12 s. A lead
    // note of length 2 is held 0.24 s and gated at 0.22 s, so its buffer is 0.30 s, or 13230
    // samples.
    const double held = double(note.length) * SAMPLES_PER_STEP * SECONDS_PER_SAMPLE;
    switch (note.voice) {
    // The lead and harmony release 20 ms and 30 ms before the note's full length runs out.
    case Voice::Lead: return RenderLead(note, held - 0.02);
    case Voice::Harmony: return RenderHarmony(note, held - 0.03);
    case Voice::Arpeggio: return RenderPluck(note, 0.125, 0.16);
    case Voice::Stab: return RenderPluck(note, 0.25, 0.25);
    // The bass gate is 80% of the note. A Bounce eighth of 0.24 s is gated at 0.192 s.
    case Voice::Bass: return RenderBass(note, held * 0.8);
    case Voice::Kick: return RenderKick(note);
    case Voice::Snare: return RenderSnare(note);
    case Voice::HatClosed: return RenderHiss(note, 0.035, 2);
    case Voice::HatOpen: return RenderHiss(note, 0.16, 2);
    case Voice::Crash: return RenderHiss(note, 1.4, 2);
    }
    return {};
}

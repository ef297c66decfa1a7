// The soundtrack's clock: 125 beats a minute in 4/4, counted in sixteenths.
//
// At 44.1 kHz a sixteenth is exactly 5292 samples, so every note starts on a
// whole sample and the track's length is a whole number of bars (48 bars,
// 92.16 s), which is what lets it loop without drifting.
#ifndef ZEK_TOOLS_MUSIC_TIMING_H
#define ZEK_TOOLS_MUSIC_TIMING_H

constexpr int SAMPLE_RATE = 44100;
constexpr int SAMPLES_PER_STEP = 5292;  // one sixteenth at 125 BPM
constexpr int STEPS_PER_BAR = 16;
constexpr int SONG_BARS = 48;
constexpr int SONG_STEPS = SONG_BARS * STEPS_PER_BAR;
constexpr long SONG_FRAMES = long(SONG_STEPS) * SAMPLES_PER_STEP;

constexpr double SECONDS_PER_SAMPLE = 1.0 / SAMPLE_RATE;

#endif

// Once per frame: every star onto its orbit, flares decayed or lit again near
// the logo disc centres that the previous frame recorded.
//
// The rule is an exhaustive scan: for each of the 8000 stars, in layer and
// index order, its flare decays, its sprite moves to its orbit position (one
// sine and one cosine of its orbit angle, as PolarOffset takes them), and a
// box test against every one of the 365 disc slots, written this frame or
// not, lights it at FLARE_PEAK on any hit. UpdateStars leaves exactly the
// same bits in every star's flare and position at a fraction of the cost
// (star_update.cpp says how; bench_stars measures the two side by side).
//
// The exhaustive form itself is kept for the tests and the benchmark only
// (tests/reference/star_update_literal.h); the demo does not contain it.
//
// What both forms share, the per-star constants and the flare decay, is here.
#ifndef ZEK_STAR_UPDATE_H
#define ZEK_STAR_UPDATE_H

constexpr float ORBIT_CENTRE_X = 612.0f;  // centre of the 1224 x 672 picture
constexpr float ORBIT_CENTRE_Y = 336.0f;
constexpr float FLARE_DECAY = 0.03f;      // per frame, whatever the frame time
constexpr float FLARE_PEAK = 0.5f;        // stored, never added, on a hit
constexpr float NEAR_DISTANCE = 14.0f;    // half-side of the box around a disc

// One frame of fading: a lit flare loses FLARE_DECAY and stops at 0.
inline float DecayFlare(float flare) {
    if (!(flare > 0.0f)) return flare;
    const float lower = flare - FLARE_DECAY;
    return lower < 0.0f ? 0.0f : lower;
}

void UpdateStars();

#endif

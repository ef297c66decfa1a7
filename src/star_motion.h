// The per-star arithmetic shared by both forms of the star update: the orbit
// centre, the flare constants and the flare decay.
//
// The fast update (star_update.cpp) and the plain reference form
// (star_update_literal.cpp) must agree bit for bit, so everything they have
// in common lives here once.
#ifndef ZEK_STAR_MOTION_H
#define ZEK_STAR_MOTION_H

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

#endif

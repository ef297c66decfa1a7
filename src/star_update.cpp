// The per-frame star update (star_update.h gives the rule). It leaves the
// exhaustive scan's bits at a fraction of its cost in two ways:
//
//   - Orbit angles. A star's angle is a whole number of degrees and its layer
//     shares one layer angle, so per layer and parity there are only 361
//     distinct orbit angles. Their sines and cosines go into a table once per
//     layer (the same std::sin / std::cos calls PolarOffset makes), and a star
//     uses its entry only when its own orbit angle has the very same bits; any
//     other star (a non-whole angle, say) gets PolarOffset itself.
//   - Flare test. The slots go into a FlareGrid once per frame, so each star
//     is tested only against the slots whose box reaches its grid cell, and
//     stops at the first hit (a hit always stores the same FLARE_PEAK).
//
// Only fixed-size file-scope scratch is used; nothing is allocated.
#include "star_update.h"

#include "flare_grid.h"
#include "logo.h"
#include "phases.h"
#include "scene_helpers.h"
#include "star_field.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int WHOLE_ANGLES = 361;  // 0 .. 360 degrees

// sin and cos of one orbit angle theta, as PolarOffset computes them.
struct Turn {
    float theta;
    double sine;
    double cosine;
};

Turn turnTable[2][WHOLE_ANGLES];  // [IsOdd(j)][whole angle]
FlareGrid flareGrid;

inline std::uint32_t Bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

void FillTurnTable(float layerTurn) {
    for (int degrees = 0; degrees < WHOLE_ANGLES; ++degrees) {
        const float whole = float(degrees);
        const float thetas[2] = {whole + layerTurn, whole - layerTurn};  // even, odd
        for (int odd = 0; odd < 2; ++odd) {
            const double a = double(thetas[odd]) * DEG_TO_RAD;
            turnTable[odd][degrees] = Turn{thetas[odd], std::sin(a), std::cos(a)};
        }
    }
}

// PolarOffset(theta, radius), from the table when it holds this very theta.
inline Vector2 OrbitOffset(float angle, float theta, float radius, int odd) {
    if (angle >= 0.0f && angle <= 360.0f) {
        const Turn &turn = turnTable[odd][int(angle)];
        if (Bits(turn.theta) == Bits(theta))
            return Vector2{float(turn.sine * double(radius)), float(-turn.cosine * double(radius))};
    }
    return PolarOffset(theta, radius);
}

}  // namespace

void UpdateStars() {
    flareGrid.Build(logoBlocks, MAX_LOGO_BLOCKS);  // all slots, whatever the count

    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        const float layerTurn = layerAngle[layer];
        FillTurnTable(layerTurn);

        StarOrbit *orbits = starOrbits[layer];
        StarSprite *sprites = starSprites[layer];
        for (int j = 0; j < STARS_PER_LAYER; ++j) {
            StarOrbit &orbit = orbits[j];
            const int odd = IsOdd(j);

            orbit.flare = DecayFlare(orbit.flare);

            const float theta = odd ? orbit.angle - layerTurn : orbit.angle + layerTurn;
            const Vector2 offset = OrbitOffset(orbit.angle, theta, orbit.radius, odd);
            const Vector2 position{offset.x + ORBIT_CENTRE_X, offset.y + ORBIT_CENTRE_Y};
            sprites[j].position = position;

            if (flareGrid.IsNearAnySlot(position.x, position.y)) orbit.flare = FLARE_PEAK;
        }
    }
}

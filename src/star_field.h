// The star field: four layers of 2000 stars, each an orbit record and a
// sprite record at the same (layer, index) in two parallel arrays.
#ifndef ZEK_STAR_FIELD_H
#define ZEK_STAR_FIELD_H

#include "platform.h"

constexpr int STAR_LAYERS = 4;
constexpr int STARS_PER_LAYER = 2000;

struct StarOrbit {
    float angle;   // direction from the centre, whole degrees
    float flare;   // 0 idle, up to 0.5 when lit
    float radius;  // distance from the centre, pixels
};

struct StarSprite {
    Vector2 position;  // where the sprite is drawn this frame
    float scale;       // size factor, 0.15 .. 0.90
    float colorIndex;  // whole number, index into the star colours
};

extern StarOrbit starOrbits[STAR_LAYERS][STARS_PER_LAYER];
extern StarSprite starSprites[STAR_LAYERS][STARS_PER_LAYER];

// Fills both arrays from the random generator: exactly six draws per star, in
// a fixed order (position x, position y, scale, colour, angle, radius), layer
// after layer and star after star, so a run's field depends on the seed
// alone. Every flare starts at 0.
void FillStarField();

#endif

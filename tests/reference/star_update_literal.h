// The star update as the rule states it, for tests and benchmarks only: for
// every star, decay the flare, place it on its orbit with its own sine and
// cosine, and test it against all 365 logo disc slots. UpdateStars must leave
// the very same bits (star_update.cpp says how it gets there faster).
#ifndef ZEK_STAR_UPDATE_LITERAL_H
#define ZEK_STAR_UPDATE_LITERAL_H

#include "logo.h"
#include "phases.h"
#include "scene_helpers.h"
#include "star_field.h"
#include "star_update.h"

inline void UpdateStarsLiteral() {
    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        for (int j = 0; j < STARS_PER_LAYER; ++j) {
            StarOrbit &orbit = starOrbits[layer][j];
            StarSprite &sprite = starSprites[layer][j];

            orbit.flare = DecayFlare(orbit.flare);

            const float theta = IsOdd(j) ? orbit.angle - layerAngle[layer]
                                         : orbit.angle + layerAngle[layer];
            const Vector2 offset = PolarOffset(theta, orbit.radius);
            sprite.position = Vector2{offset.x + ORBIT_CENTRE_X, offset.y + ORBIT_CENTRE_Y};

            // Every slot, written this frame or not: unwritten ones are (0, 0).
            for (int k = 0; k < MAX_LOGO_BLOCKS; ++k)
                if (CheckPointsNear(sprite.position.x, sprite.position.y, logoBlocks[k].x,
                                    logoBlocks[k].y, NEAR_DISTANCE))
                    orbit.flare = FLARE_PEAK;
        }
    }
}

#endif

// The star update in its plain form: for every star, decay the flare, place
// it on its orbit, and test it against all 365 logo disc slots.
//
// Slow (about three million box tests per frame) but obviously right; the
// fast UpdateStars must match it bit for bit, and the tests and benchmark use
// it as the yardstick. The demo itself does not call it.
#include "star_update.h"

#include "logo.h"
#include "phases.h"
#include "scene_helpers.h"
#include "star_field.h"
#include "star_motion.h"

void UpdateStarsLiteral() {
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

// The star records and their one filling at start-up (star_field.h gives the
// order of the draws). The position drawn here is overwritten by the first
// star update before anything is drawn, but its two draws are still made to
// keep the sequence.
#include "star_field.h"

#include "random.h"

#include <cmath>

StarOrbit starOrbits[STAR_LAYERS][STARS_PER_LAYER];
StarSprite starSprites[STAR_LAYERS][STARS_PER_LAYER];

void FillStarField() {
    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        for (int j = 0; j < STARS_PER_LAYER; ++j) {
            StarSprite &sprite = starSprites[layer][j];
            StarOrbit &orbit = starOrbits[layer][j];

            sprite.position.x = RandomFloat(1224.0f);
            sprite.position.y = RandomFloat(672.0f);
            // Hundredths in float, then 0.15 added in double and rounded once.
            const float hundredths = float(RandomInt(75)) / 100.0f;
            sprite.scale = float(double(hundredths) + 0.15);
            // 0..3, and 4 on about one draw in 2^25: the drawing maps 4 onto
            // the colour table.
            sprite.colorIndex = float(RandomInt(4));
            orbit.angle = float(RandomInt(360));
            // The square root spreads the stars evenly over the disc's area.
            orbit.radius = std::sqrt(RandomFloat(1.0f)) * 800.0f;
            orbit.flare = 0.0f;
        }
    }
}

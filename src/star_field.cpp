#include "star_field.h"

StarOrbit starOrbits[STAR_LAYERS][STARS_PER_LAYER];
StarSprite starSprites[STAR_LAYERS][STARS_PER_LAYER];

void FillStarField() {}

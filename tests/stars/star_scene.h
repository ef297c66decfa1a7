// Test support: clearing the scene state that the star update and the star
// layers read and write, and copying the star records for comparisons.
#ifndef ZEK_TEST_STAR_SCENE_H
#define ZEK_TEST_STAR_SCENE_H

#include "logo.h"
#include "phases.h"
#include "star_field.h"

#include <cstring>
#include <vector>

// All stars zero (angle 0, radius 0, flare 0, at the origin), every logo slot
// (0, 0) as at start, every phase 0.
inline void ClearStarScene() {
    std::memset(starOrbits, 0, sizeof starOrbits);
    std::memset(starSprites, 0, sizeof starSprites);
    std::memset(logoBlocks, 0, sizeof logoBlocks);
    logoBlockCount = 0;
    for (float &a : layerAngle) a = 0.0f;
    spinAngle = 0.0f;
}

// Every slot far from anything a star can reach, so only the slots a test
// sets can light a star.
inline void MoveAllSlotsAway() {
    for (Vector2 &b : logoBlocks) b = Vector2{-50000.0f, -50000.0f};
    logoBlockCount = MAX_LOGO_BLOCKS;
}

struct StarRecords {
    std::vector<StarOrbit> orbits;
    std::vector<StarSprite> sprites;

    static StarRecords Take() {
        StarRecords r;
        r.orbits.assign(&starOrbits[0][0], &starOrbits[0][0] + STAR_LAYERS * STARS_PER_LAYER);
        r.sprites.assign(&starSprites[0][0], &starSprites[0][0] + STAR_LAYERS * STARS_PER_LAYER);
        return r;
    }
    void Restore() const {
        std::memcpy(starOrbits, orbits.data(), sizeof starOrbits);
        std::memcpy(starSprites, sprites.data(), sizeof starSprites);
    }
};

#endif

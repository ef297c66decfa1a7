// Drawing the star layers (star_layers.h says what they draw). All of it is
// single precision; the only conversions to integer are truncations toward
// zero of the count, the colour index and the two centre coordinates.
#include "star_layers.h"

#include "phases.h"
#include "resources.h"
#include "scene_helpers.h"
#include "star_field.h"

namespace {

constexpr int STAR_CELL = 64;
constexpr float FLARE_SIZE_STEP_1 = 0.5f;
// 1.7f - 1.0f, one unit above the float nearest 0.7: the second flare sprite
// is sized by this very value.
constexpr float FLARE_SIZE_STEP_2 = 0.70000005f;
static_assert(FLARE_SIZE_STEP_2 == 1.7f - 1.0f, "second flare step is 1.7f - 1.0f");
constexpr float FLARE_ALPHA_STEP = 0.5f;

const Color starColors[4] = {
    Color{255, 255, 255, 255},
    Color{0, 121, 241, 255},
    Color{22, 230, 255, 255},
    Color{25, 113, 180, 255},
};

// The colour of a star: its index truncated. The filling's rare 4 (about one
// star in 2^25) would read past the table, so it is clamped, like anything
// else out of range, onto the nearest entry: 4 shows as colour 3.
Color StarColor(float colorIndex) {
    int c = int(colorIndex);
    if (c > 3) c = 3;
    if (c < 0) c = 0;
    return starColors[c];
}

void DrawStar(const StarSprite &sprite, float rotation, float scale, Color tint) {
    DrawSpriteCell(starTexture, 0, 0, int(sprite.position.x), int(sprite.position.y), STAR_CELL,
                   STAR_CELL, rotation, scale, tint);
}

}  // namespace

void DrawStarLayers() {
    const float layerShare[STAR_LAYERS] = {1.0f, 0.8f, 0.5f, 0.3f};
    const float layerSize[STAR_LAYERS] = {1.2f, 1.4f, 1.6f, 1.8f};
    const float layerAlpha[STAR_LAYERS] = {0.10f, 0.15f, 0.20f, 0.25f};

    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        const int count = int(layerShare[layer] * float(STARS_PER_LAYER));
        const StarSprite *sprites = starSprites[layer];
        const StarOrbit *orbits = starOrbits[layer];

        for (int j = 0; j < count; ++j) {
            const float scale = sprites[j].scale * layerSize[layer];
            const float rotation =
                IsOdd(j) ? orbits[j].angle + spinAngle : orbits[j].angle - spinAngle;
            const Color tint = Fade(StarColor(sprites[j].colorIndex), layerAlpha[layer]);
            DrawStar(sprites[j], rotation, scale, tint);
        }

        BeginBlendMode(BLEND_ADDITIVE);
        for (int j = 0; j < count; ++j) {
            const float flare = orbits[j].flare;
            if (!(flare > 0.0f)) continue;
            const float scale = sprites[j].scale * layerSize[layer];
            const float rotation =
                IsOdd(j) ? orbits[j].angle + spinAngle : orbits[j].angle - spinAngle;
            const float alpha = FLARE_ALPHA_STEP * flare;
            const Color tint = Fade(StarColor(sprites[j].colorIndex), alpha);
            const float first = (FLARE_SIZE_STEP_1 * flare + 1.0f) * scale;
            DrawStar(sprites[j], rotation, first, tint);
            const float second = (FLARE_SIZE_STEP_2 * flare + 1.0f) * first;
            DrawStar(sprites[j], rotation, second, tint);
        }
        EndBlendMode();
    }
}

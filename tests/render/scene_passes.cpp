// The scene's passes: see scene_passes.h.
#include "scene_passes.h"

#include "frame.h"
#include "phases.h"
#include "random.h"
#include "resources.h"
#include "star_field.h"
#include "star_update.h"

// Paths are relative to the working folder; nullptr keeps the default vertex stage.
void LoadSceneResources(const char *fragmentShader) {
    starTexture = LoadTexture("gfx/t_star.png");
    crtShader = LoadShader(nullptr, fragmentShader);
    fontImage = LoadImage("gfx/t_font.png");
    sceneTarget = LoadRenderTexture(SCREEN_WIDTH, SCREEN_HEIGHT);
}

// Resetting the globals leaves none of them holding an id of a freed object.
void UnloadSceneResources() {
    UnloadRenderTexture(sceneTarget);
    UnloadShader(crtShader);
    UnloadImage(fontImage);
    UnloadTexture(starTexture);
    sceneTarget = RenderTexture2D{};
    crtShader = Shader{};
    fontImage = Image{};
    starTexture = Texture2D{};
}

// Seeding first makes every run fill the same field; the hook fires after the last update and
// before its draw, e.g. pass 119 of 120.
void RunScenePasses(void (*beforeLastFrame)()) {
    SeedRandom(rng, kSceneSeed);
    FillStarField();
    for (int pass = 0; pass < kScenePasses; ++pass) {
        AdvancePhases(1.0f);
        UpdateStars();
        if (pass == kScenePasses - 1 && beforeLastFrame) beforeLastFrame();
        DrawSceneFrame();
    }
}

// - ZEK 2024 OUTRO -
//
// Start-up in a fixed order, then one pass per frame until the window is
// closed (close button or Esc): advance the animation phases by the measured
// frame time, move the stars, refill the music, draw the frame. Nothing here
// tests a result: a missing asset is logged by the platform and the scene runs
// with what the load returned. Resources are released by the exit handler.
#include "frame.h"
#include "phases.h"
#include "resources.h"
#include "shutdown.h"
#include "star_field.h"
#include "star_update.h"

#include <cstdlib>

int main(int, char **) {
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(SCREEN_WIDTH, SCREEN_HEIGHT, "- ZEK 2024 OUTRO -");
    InitAudioDevice();
    SetMasterVolume(0.5f);

    starTexture = LoadTexture("gfx/t_star.png");
    crtShader = LoadShader(nullptr, "gfx/crt.fs");
    fontImage = LoadImage("gfx/t_font.png");
    music = LoadMusicStream("sfx/music.mp3");
    sceneTarget = LoadRenderTexture(SCREEN_WIDTH, SCREEN_HEIGHT);
    std::atexit(CloseScene);  // everything exists now; the music has not started

    SetMusicVolume(music, 0.5f);
    PlayMusicStream(music);
    FillStarField();

    while (!WindowShouldClose()) {
        AdvancePhases(FrameFactor(GetFrameTime()));
        UpdateStars();
        UpdateMusicStream(music);
        DrawSceneFrame();
    }
    return 0;
}

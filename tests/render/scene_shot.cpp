// scene-shot: the scene on the real platform, its last frame saved as a PNG.
//
//     scene-shot OUTPUT.png      (run from the repository root)
//
// Opens the 1224 x 672 window, loads the assets as the demo does but with the
// pass-through shader in place of the CRT, runs the scene's fixed passes
// (scene_passes.h) and saves the last frame as the window shows it. No audio:
// the picture does not depend on it. Exits 0 once the file is written.
#include "platform.h"
#include "resources.h"
#include "scene_passes.h"

#include <cstdio>

namespace {
const char *outputPath = nullptr;
void QueueScreenshot() { TakeScreenshot(outputPath); }
}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    outputPath = argv[1];
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(SCREEN_WIDTH, SCREEN_HEIGHT, "scene shot");
    if (!IsWindowReady()) return 1;
    LoadSceneResources(kPassThroughShader);
    RunScenePasses(QueueScreenshot);
    UnloadSceneResources();
    CloseWindow();
    std::FILE *written = std::fopen(outputPath, "rb");
    if (!written) return 1;
    std::fclose(written);
    return 0;
}

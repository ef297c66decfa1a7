// One frame (frame.h gives its order). The window itself is never cleared:
// the shader's opaque output replaces every pixel.
#include "frame.h"

#include "logo.h"
#include "phases.h"
#include "resources.h"
#include "scroller.h"
#include "star_layers.h"

namespace {
constexpr Color BACKGROUND{20, 28, 48, 255};
constexpr double CHARACTER_STEP = 76.0;
constexpr double SHADOW_OFFSET = 10.0;
constexpr float SHADOW_Y = 580.0f;
constexpr float FACE_Y = 570.0f;
}  // namespace

void DrawSceneFrame() {
    BeginTextureMode(sceneTarget);
    ClearBackground(BACKGROUND);
    DrawRectangle(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, Fade(PURPLE, 0.25f));

    logoBlockCount = 0;
    DrawLogoLetter('Z', 50.0f, 112.0f, logoAngle);
    DrawLogoLetter('E', 450.0f, 112.0f, 45.0f + logoAngle);
    DrawLogoLetter('K', 850.0f, 112.0f, 90.0f + logoAngle);

    DrawStarLayers();

    for (int i = 0; i < SCROLLER_CHARS; ++i) {
        const int code = static_cast<signed char>(scrollText[i]);
        const double base = CHARACTER_STEP * double(i) - double(scrollOffset);
        DrawScrollerGlyph(code, float(base + SHADOW_OFFSET), SHADOW_Y, BLUE);
        DrawScrollerGlyph(code, float(base), FACE_Y, WHITE);
    }
    EndTextureMode();

    BeginDrawing();
    BeginShaderMode(crtShader);
    const Texture2D &scene = sceneTarget.texture;
    // The render texture is stored bottom-up; a negative height shows it upright.
    DrawTextureRec(scene, Rectangle{0.0f, 0.0f, float(scene.width), float(-scene.height)},
                   Vector2{0.0f, 0.0f}, WHITE);
    EndShaderMode();
    EndDrawing();
}

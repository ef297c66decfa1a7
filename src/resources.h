// The resources loaded at start-up. Assigned once by main, read by the frame
// and the drawers, released (all but sceneTarget) by the exit handler.
#ifndef ZEK_RESOURCES_H
#define ZEK_RESOURCES_H

#include "platform.h"

constexpr int SCREEN_WIDTH = 1224;
constexpr int SCREEN_HEIGHT = 672;

extern Texture2D starTexture;        // gfx/t_star.png, drawn by the star layers
extern Shader crtShader;             // default vertex stage + gfx/crt.fs
extern Image fontImage;              // gfx/t_font.png, CPU pixels only
extern Music music;                  // sfx/music.mp3, looping
extern RenderTexture2D sceneTarget;  // the off-screen picture, window sized

#endif

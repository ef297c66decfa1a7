/*
 * Holds the one definition of each start-up resource, zero-initialised as globals until main
 * assigns them.
 */
#include "resources.h"

Texture2D starTexture;
Shader crtShader;
Image fontImage;
Music music;
RenderTexture2D sceneTarget;

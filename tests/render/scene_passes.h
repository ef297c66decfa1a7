// scene_passes.h - the scene run the same way on the real platform and on the
// recording stand-in, so the two pictures of its last frame can be compared.
//
// Both sides load the resources as the demo's main() does (from the working
// folder, which must be the repository root), seed the generator with one
// fixed seed, fill the star field, and run kScenePasses passes of the main
// loop at a frame factor of exactly 1. The hook runs just before the last
// frame is drawn.
#ifndef ZEK_TEST_SCENE_PASSES_H
#define ZEK_TEST_SCENE_PASSES_H

#include <cstdint>

constexpr std::uint64_t kSceneSeed = 20241231;
constexpr int kScenePasses = 120;
// Stands in for gfx/crt.fs: the scene texture's rgb, opaque.
constexpr const char *kPassThroughShader = "tests/render/passthrough.fs";

// starTexture, crtShader (default vertex stage, the given fragment stage),
// fontImage and sceneTarget, as main() loads them.
void LoadSceneResources(const char *fragmentShader);
void UnloadSceneResources();
void RunScenePasses(void (*beforeLastFrame)());

#endif

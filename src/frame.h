// One whole frame: the scene into the render texture, then the texture to
// the window through the post-process shader.
#ifndef ZEK_FRAME_H
#define ZEK_FRAME_H

constexpr int SCROLLER_CHARS = 660;

void DrawSceneFrame();

#endif

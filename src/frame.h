// One whole frame, drawn by DrawSceneFrame once per pass of the main loop.
//
// The scene pass composes the picture in sceneTarget, back to front:
// background, purple wash, logo letters (their disc table reset first), star
// layers, scroller (each character's shadow just before its face). The screen
// pass then draws that texture to the window through the post-process shader.
#ifndef ZEK_FRAME_H
#define ZEK_FRAME_H

constexpr int SCROLLER_CHARS = 660;  // the first 660 of scrollText are drawn

void DrawSceneFrame();

#endif

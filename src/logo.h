// The logo letters. DrawLogoLetter turns each set pixel of the character's
// glyph cell into a white disc of radius 10 at alpha 63, laid on a 24 x 32
// grid from (x, y). A sine wave of amplitude 40 moves the discs up and down;
// its phase starts at `phase` and grows by half a degree per cell pixel in
// reading order, set or not, so the wave runs through the letter as the
// caller's phase advances from frame to frame. Every centre is appended to
// logoBlocks, where the next frame's star update looks for flares; the frame
// resets logoBlockCount before its first letter.
#ifndef ZEK_LOGO_H
#define ZEK_LOGO_H

#include "platform.h"

constexpr int MAX_LOGO_BLOCKS = 365;

extern Vector2 logoBlocks[MAX_LOGO_BLOCKS];  // disc centres of the last frame
extern int logoBlockCount;                   // slots written since the reset

void DrawLogoLetter(int code, float x, float y, float phase);

#endif

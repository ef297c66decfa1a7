// The logo letters: each set pixel of a glyph cell becomes a translucent disc
// on a 24 x 32 grid, moved by a sine wave that runs through the letter. Every
// disc centre is recorded for the next frame's flare test.
#ifndef ZEK_LOGO_H
#define ZEK_LOGO_H

#include "platform.h"

constexpr int MAX_LOGO_BLOCKS = 365;

extern Vector2 logoBlocks[MAX_LOGO_BLOCKS];  // disc centres of the last frame
extern int logoBlockCount;                   // slots written since the reset

void DrawLogoLetter(int code, float x, float y, float phase);

#endif

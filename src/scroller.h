// The greeting scroller: its text, and the drawing of one glyph.
//
// DrawScrollerGlyph turns each covered pixel of the character's cell into a
// 5 x 5 block from (x, y). Blocks fade over the last 100 pixels towards either
// edge of the screen and towards the bottom of the glyph, take the pixel's
// coverage as opacity, and ride a cosine wave whose phase is waveAngle plus
// the block's screen x, so the line rises and falls as it travels. A glyph
// that starts left of -50 or right of the screen draws nothing.
#ifndef ZEK_SCROLLER_H
#define ZEK_SCROLLER_H

#include "platform.h"

extern const char *scrollText;  // 801 characters: space, full stop, digits, capitals

void DrawScrollerGlyph(int code, float x, float y, Color color);

#endif

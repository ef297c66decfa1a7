// The greeting scroller: text and the drawing of one glyph as 5 x 5 blocks.
#ifndef ZEK_SCROLLER_H
#define ZEK_SCROLLER_H

#include "platform.h"

extern const char *scrollText;  // 801 characters

void DrawScrollerGlyph(int code, float x, float y, Color color);

#endif

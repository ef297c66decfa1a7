// The soft-edge pass: half-tone pixels in the notches of diagonal strokes.
//
// A diagonal two-pixel stroke is a staircase; under each step lies an empty
// notch with ink on exactly two sides (above it, and to its left or right)
// and on the diagonal between them. Filling those notches with a little
// coverage makes the stroke read as a smoother line in the scroller, where
// every pixel is a 5 x 5 block. Inside corners of joins (where a stroke
// carries on past the notch) are not steps and stay crisp.
#ifndef ZEK_TOOLS_FONT_SOFT_EDGES_H
#define ZEK_TOOLS_FONT_SOFT_EDGES_H

#include "glyph_art.h"

using GlyphCoverage = unsigned char[GLYPH_SIZE][GLYPH_SIZE];

// Sets `alpha` on every staircase notch of `art` (full ink is 255). Returns
// the number of pixels it set.
int SoftenStaircases(GlyphCoverage &art, unsigned char alpha);

#endif

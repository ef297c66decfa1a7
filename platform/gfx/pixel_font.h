// pixel_font.h - the library's own small bitmap font, for the text it draws
// over the window itself (the recording marker). The scene never sees it.
//
// Metrics, in pixels (one glyph pixel is one screen pixel):
//   - a line is 10 rows high (rows 0-9 of every glyph cell, top to bottom);
//   - capitals and digits fill rows 1-7 (cap height 7, baseline under row 7),
//     so row 0 stays clear above them; rows 8-9 are room for a tail (the
//     comma's) and the gap to a next line;
//   - glyphs are 1 to 5 pixels wide; most capitals and digits are 5, I and 1
//     are 3, the space is 3;
//   - 1 pixel of spacing between two glyphs, none before the first or after
//     the last.
// Covered: A-Z, 0-9, space and . : - ! ? , ' / ( ) +. Any other character
// draws nothing and advances like a space.
//
//     DrawPixelText("GIF RECORDING", 50, 200, red);   // 71 x 10 pixels
#ifndef PLATFORM_GFX_PIXEL_FONT_H
#define PLATFORM_GFX_PIXEL_FONT_H

#include "platform.h"

namespace platform {
namespace gfx {

constexpr int kPixelFontHeight = 10;   // rows of a line
constexpr int kPixelFontCapTop = 1;    // first row of a capital
constexpr int kPixelFontCapHeight = 7;
constexpr int kPixelFontSpacing = 1;   // between two glyphs

bool HasPixelGlyph(char c);
// Its width; for a character without a glyph, the space's.
int PixelGlyphWidth(char c);
// Whether the glyph's pixel at column x, row y (0 = top) is set; false
// outside the glyph and for a character without one.
bool PixelGlyphBit(char c, int x, int y);
// Width of the whole string: glyph widths plus the spacing between them.
int PixelTextWidth(const char *text);
// Draws the string with its top-left at (x, y), in the batch's current blend
// mode and shader (as DrawRectangle does: one quad per run of set pixels in a
// row, under the default white texture).
void DrawPixelText(const char *text, int x, int y, Color color);

}  // namespace gfx
}  // namespace platform

#endif

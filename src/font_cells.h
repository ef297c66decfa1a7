// Where a character's glyph lies in the font sheet, and how its pixels read.
//
// The sheet holds 15 x 13 pixel cells on a grid that starts at pixel (1, 1),
// 16 cells per row: code n sits in cell column n % 16 and cell row n / 16.
// Only alpha counts: it is the glyph's coverage, and any non-zero alpha is a
// set pixel. A pixel outside the sheet reads as blank (and is logged).
#ifndef ZEK_FONT_CELLS_H
#define ZEK_FONT_CELLS_H

#include "resources.h"

#include <cstdlib>

constexpr int FONT_CELL_WIDTH = 15;
constexpr int FONT_CELL_HEIGHT = 13;
constexpr int FONT_CELLS_PER_ROW = 16;

struct FontCell {
    int left;  // sheet x of the cell's column 0
    int top;   // sheet y of the cell's row 0
};

inline FontCell FindFontCell(int code) {
    const std::div_t cell = std::div(code, FONT_CELLS_PER_ROW);
    return FontCell{FONT_CELL_WIDTH * cell.rem + 1, FONT_CELL_HEIGHT * cell.quot + 1};
}

// Coverage (alpha, 0..255) of pixel (row, column) of a cell of fontImage.
inline unsigned char FontCoverage(FontCell cell, int row, int column) {
    return GetImageColor(fontImage, cell.left + column, cell.top + row).a;
}

#endif

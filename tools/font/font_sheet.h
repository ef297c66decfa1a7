// Lays the glyph pictures into the sheet the demo reads.
//
// The sheet is 241 x 79 RGBA: a one-pixel border on the top and left, then
// 16 x 6 cells of 15 x 13 pixels holding codes 0 to 95 (code n in cell column
// n % 16, cell row n / 16). RGB is white everywhere; alpha is the coverage.
#ifndef ZEK_TOOLS_FONT_FONT_SHEET_H
#define ZEK_TOOLS_FONT_FONT_SHEET_H

#include <string>
#include <vector>

constexpr int SHEET_WIDTH = 241;
constexpr int SHEET_HEIGHT = 79;
constexpr int CELL_WIDTH = 15;
constexpr int CELL_HEIGHT = 13;
constexpr int CELLS_PER_ROW = 16;

constexpr unsigned char HAND_SOFT_ALPHA = 120;  // '+' in a picture
constexpr unsigned char NOTCH_ALPHA = 72;       // staircase notches

struct FontSheet {
    std::vector<unsigned char> rgba;  // SHEET_WIDTH * SHEET_HEIGHT * 4
};

// Builds the sheet from the glyph table. A malformed picture (wrong size,
// unknown character, code out of range) is a programming error: the reason
// goes into `error` and the result is empty.
FontSheet BuildFontSheet(std::string &error);

#endif

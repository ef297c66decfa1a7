// The font's hand-drawn glyphs, as text pictures.
//
// Every glyph is a 12 x 12 picture, one string per row: '#' is full ink, '+'
// a half-covered pixel placed by hand (rounded corners), '.' no ink. The sheet
// builder puts the picture at column 1, row 0 of the character's 15 x 13 cell,
// so each cell keeps column 0, columns 13 and 14 and row 12 empty: three empty
// columns between neighbouring characters of the scroller and room for the
// soft-edge pass to stay inside the cell.
#ifndef ZEK_TOOLS_FONT_GLYPH_ART_H
#define ZEK_TOOLS_FONT_GLYPH_ART_H

constexpr int GLYPH_SIZE = 12;     // rows and columns of a picture
constexpr int GLYPH_LEFT = 1;      // cell column of the picture's column 0
constexpr int GLYPH_TOP = 0;       // cell row of the picture's row 0

struct GlyphArt {
    char code;
    const char *rows[GLYPH_SIZE];
};

// All glyphs of the font, in code order; `count` receives their number.
const GlyphArt *GlyphTable(int &count);

#endif

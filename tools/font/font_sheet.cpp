// Builds the font sheet: checks each picture, turns it into coverage, softens
// its diagonal steps and copies it into the character's cell.
#include "font_sheet.h"

#include "glyph_art.h"
#include "soft_edges.h"

#include <cstring>

namespace {

// Maps each mark to an alpha: '#' is 255, '+' is HAND_SOFT_ALPHA and '.' is 0. A missing row, a
// row of the wrong length or any other mark stops it with a reason naming the glyph.
bool ToCoverage(const GlyphArt &glyph, GlyphCoverage &art, std::string &error) {
    for (int r = 0; r < GLYPH_SIZE; ++r) {
        const char *row = glyph.rows[r];
        if (!row || std::strlen(row) != std::size_t(GLYPH_SIZE)) {
            error = std::string("glyph '") + glyph.code + "': row " + std::to_string(r) +
                    " is not " + std::to_string(GLYPH_SIZE) + " characters";
            return false;
        }
        for (int c = 0; c < GLYPH_SIZE; ++c) {
            switch (row[c]) {
            case '#': art[r][c] = 255; break;
            case '+': art[r][c] = HAND_SOFT_ALPHA; break;
            case '.': art[r][c] = 0; break;
            default:
                error = std::string("glyph '") + glyph.code + "': unknown mark '" + row[c] + "'";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

FontSheet BuildFontSheet(std::string &error) {
    FontSheet sheet;
    // Starts from white RGB with alpha 0, so every pixel no glyph covers is clear.
    sheet.rgba.assign(std::size_t(SHEET_WIDTH) * SHEET_HEIGHT * 4, 0);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = sheet.rgba[i + 1] = sheet.rgba[i + 2] = 255;
    }

    int count = 0;
    const GlyphArt *glyphs = GlyphTable(count);
    for (int g = 0; g < count; ++g) {
        const int code = glyphs[g].code;
        // The last row is left out as the border, so the bound is 16 * 78 / 13 = 96, allowing
        // codes 0 to 95.
        if (code < 0 || code >= CELLS_PER_ROW * (SHEET_HEIGHT - 1) / CELL_HEIGHT) {
            error = "glyph code " + std::to_string(code) + " has no cell in the sheet";
            // An empty sheet marks the failure; the caller tests rgba.empty().
            return FontSheet{};
        }
        GlyphCoverage art;
        if (!ToCoverage(glyphs[g], art, error)) return FontSheet{};
        // Softens on the glyph's own 12 x 12 grid, so it cannot reach a neighbouring cell.
        SoftenStaircases(art, NOTCH_ALPHA);

        // The + 1 skips the border. Code 33 sits in cell column 1 and cell row 2, giving left 15 +
        // 1 + 1 = 17 and top 26 + 1 + 0 = 27.
        const int left = CELL_WIDTH * (code % CELLS_PER_ROW) + 1 + GLYPH_LEFT;
        const int top = CELL_HEIGHT * (code / CELLS_PER_ROW) + 1 + GLYPH_TOP;
        for (int r = 0; r < GLYPH_SIZE; ++r) {
            for (int c = 0; c < GLYPH_SIZE; ++c) {
                const std::size_t at = (std::size_t(top + r) * SHEET_WIDTH + left + c) * 4;
                // Only alpha is written; RGB stays white.
                sheet.rgba[at + 3] = art[r][c];
            }
        }
    }
    return sheet;
}

// Staircase notch detection on a glyph's coverage grid. Only full ink counts
// as a side, so hand-placed half pixels never seed more softening.
#include "soft_edges.h"

namespace {

bool Full(const GlyphCoverage &art, int row, int column) {
    if (row < 0 || column < 0 || row >= GLYPH_SIZE || column >= GLYPH_SIZE) return false;
    return art[row][column] == 255;
}

// A notch at (row, column) opened by the vertical side dr and the
// horizontal side dc: both sides and the diagonal between them inked, the
// two other sides empty, and neither side carrying on past the notch.
bool IsNotch(const GlyphCoverage &art, int row, int column, int dr, int dc) {
    return Full(art, row + dr, column) && Full(art, row, column + dc) &&
           Full(art, row + dr, column + dc) &&
           !Full(art, row - dr, column) && !Full(art, row, column - dc) &&
           !Full(art, row + dr, column - dc) && !Full(art, row - dr, column + dc);
}

}  // namespace

int SoftenStaircases(GlyphCoverage &art, unsigned char alpha) {
    // Decide on the untouched grid, then write, so results do not depend on
    // scanning order.
    bool notch[GLYPH_SIZE][GLYPH_SIZE] = {};
    for (int r = 0; r < GLYPH_SIZE; ++r) {
        for (int c = 0; c < GLYPH_SIZE; ++c) {
            if (art[r][c] != 0) continue;
            // Only notches under a step (ink above): one soft pixel per row
            // keeps a diagonal about as heavy as a straight stroke.
            for (int dc = -1; dc <= 1; dc += 2)
                if (IsNotch(art, r, c, -1, dc)) notch[r][c] = true;
        }
    }
    int set = 0;
    for (int r = 0; r < GLYPH_SIZE; ++r) {
        for (int c = 0; c < GLYPH_SIZE; ++c) {
            if (!notch[r][c]) continue;
            art[r][c] = alpha;
            ++set;
        }
    }
    return set;
}

// The logo letters (logo.h says what they draw). The wave's phase is a
// running float sum, one addition of 0.5 per visited pixel, not phase plus
// 0.5 times the pixel's index: the two round differently in the last bits,
// and the disc centres are those of the running sum.
#include "logo.h"

#include "font_cells.h"
#include "scene_helpers.h"

#include <cmath>

Vector2 logoBlocks[MAX_LOGO_BLOCKS];
int logoBlockCount = 0;

void DrawLogoLetter(int code, float x, float y, float phase) {
    const FontCell cell = FindFontCell(code);
    const Color disc = Fade(WHITE, 0.25f);
    float runningPhase = phase;
    for (int row = 0; row < FONT_CELL_HEIGHT; ++row) {
        for (int column = 0; column < FONT_CELL_WIDTH; ++column) {
            const float current = runningPhase;
            runningPhase = runningPhase + 0.5f;
            if (FontCoverage(cell, row, column) == 0) continue;

            const double s = std::sin(double(current) * DEG_TO_RAD);
            const Vector2 centre{x + float(24 * column),
                                 float(s * 40.0 + double(y)) + float(32 * row)};
            // A sheet with more set pixels than the table holds still draws
            // every disc; only the first MAX_LOGO_BLOCKS centres are kept.
            if (logoBlockCount < MAX_LOGO_BLOCKS) logoBlocks[logoBlockCount++] = centre;
            DrawRing(centre, 0.0f, 10.0f, 0.0f, 360.0f, 3, disc);
        }
    }
}

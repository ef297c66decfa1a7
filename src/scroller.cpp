// One scroller glyph (scroller.h says what it draws). A glyph off screen
// returns before reading the sheet, so the hundreds of characters beyond the
// edges cost almost nothing.
#include "scroller.h"

#include "font_cells.h"
#include "phases.h"
#include "scene_helpers.h"

#include <cmath>

void DrawScrollerGlyph(int code, float x, float y, Color color) {
    const float width = float(GetScreenWidth());
    if (x < -50.0f || x > width) return;  // off screen: read nothing

    const FontCell cell = FindFontCell(code);
    for (int row = 0; row < FONT_CELL_HEIGHT; ++row) {
        const float rowY = float(5 * row) + y;
        for (int column = 0; column < FONT_CELL_WIDTH; ++column) {
            const unsigned char coverage = FontCoverage(cell, row, column);
            if (coverage == 0) continue;

            const float blockX = float(5 * column) + x;
            float edge = 1.0f;  // negative past either edge; Fade clamps it
            if (blockX < 100.0f) edge = RemapRange(blockX, 0.0f, 100.0f, 0.0f, 1.0f);
            if (blockX > width - 100.0f) edge = RemapRange(blockX, width - 100.0f, width, 1.0f, 0.0f);
            const float rowFade = RemapRange(float(row), 0.0f, 12.0f, 1.0f, 0.25f);
            const float alpha = float(double(coverage) / 255.0) * (rowFade * edge);
            const Color block = Fade(color, alpha);

            const float phi = waveAngle + blockX;
            const float dy = float(-20.0 * std::cos(double(phi) * DEG_TO_RAD));
            const float blockY = rowY + dy;
            DrawRectangle(int(blockX), int(blockY), 5, 5, block);
        }
    }
}

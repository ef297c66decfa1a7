// Builds the benchmark's disc table from three hand-drawn 15 x 13 letters,
// so the benchmark reads no font sheet. They stand at x = 50, 450 and 850
// like the demo's letters, each set pixel one disc centre at
// (x + 24 column, 112 + 40 sin(phase + pixel / 2) + 32 row).
#include "logo_table.h"

#include "logo.h"
#include "scene_helpers.h"

#include <cmath>

namespace {

const char *const LETTERS[3][13] = {
    {"###############",
     "###############",
     "###############",
     "         ####  ",
     "        ####   ",
     "       ####    ",
     "      ####     ",
     "     ####      ",
     "    ####       ",
     "   ####        ",
     "###############",
     "###############",
     "###############"},
    {"###############",
     "###############",
     "###            ",
     "###            ",
     "###            ",
     "###########    ",
     "###########    ",
     "###            ",
     "###            ",
     "###            ",
     "###            ",
     "###############",
     "###############"},
    {"###       ###  ",
     "###      ###   ",
     "###     ###    ",
     "###    ###     ",
     "###   ###      ",
     "### ###        ",
     "######         ",
     "### ###        ",
     "###   ###      ",
     "###    ###     ",
     "###     ###    ",
     "###      ###   ",
     "###       ###  "},
};
const float LETTER_X[3] = {50.0f, 450.0f, 850.0f};

}  // namespace

void FillBenchLogoTable(float phase) {
    for (Vector2 &b : logoBlocks) b = Vector2{0.0f, 0.0f};
    logoBlockCount = 0;
    for (int letter = 0; letter < 3; ++letter) {
        for (int row = 0; row < 13; ++row) {
            for (int column = 0; column < 15; ++column) {
                if (LETTERS[letter][row][column] != '#') continue;
                const float wave = phase + 0.5f * float(row * 15 + column);
                const double s = std::sin(double(wave) * DEG_TO_RAD);
                if (logoBlockCount < MAX_LOGO_BLOCKS)
                    logoBlocks[logoBlockCount++] =
                        Vector2{LETTER_X[letter] + float(24 * column),
                                float(s * 40.0 + 112.0) + float(32 * row)};
            }
        }
    }
}

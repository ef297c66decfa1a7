// Where each character's cell lies in the sheet, and that reads use alpha
// only and blank out past the sheet's edge.
#include "font_cells.h"
#include "font_sheet.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FontCells : public ::testing::Test {
protected:
    void TearDown() override { fontImage = Image{}; }  // a test's sheet dies with it
};

TEST_F(FontCells, CellGeometry) {
    const struct { int code; int left, top; } cases[] = {
        {'Z', 151, 66}, {'E', 76, 53}, {'K', 166, 53}, {' ', 1, 27},
        {'.', 211, 27}, {'0', 1, 40}, {'O', 226, 53}, {0, 1, 1}, {15, 226, 1}, {16, 1, 14}};
    for (const auto &c : cases) {
        const FontCell cell = FindFontCell(c.code);
        EXPECT_EQ(cell.left, c.left) << c.code;
        EXPECT_EQ(cell.top, c.top) << c.code;
        // The last pixel of the cell is 14 right of and 12 below its first.
        EXPECT_EQ(cell.left + FONT_CELL_WIDTH - 1, c.left + 14);
    }
}

TEST_F(FontCells, NegativeCodesDivideTowardZero) {
    // std::div truncates quotient and remainder toward zero: code -1 is cell
    // row 0, column -1, left of the sheet, not row -1, column 15 (226, -12).
    const struct { int code; int left, top; } cases[] = {
        {-1, -14, 1}, {-15, -224, 1}, {-16, 1, -12}, {-17, -14, -12}, {-128, 1, -103}};
    for (const auto &c : cases) {
        const FontCell cell = FindFontCell(c.code);
        EXPECT_EQ(cell.left, c.left) << c.code;
        EXPECT_EQ(cell.top, c.top) << c.code;
    }
}

TEST_F(FontCells, NeighbouringCellsAbut) {
    for (int code = 32; code < 95; ++code) {
        if (code % 16 == 15) continue;
        EXPECT_EQ(FindFontCell(code).left + FONT_CELL_WIDTH, FindFontCell(code + 1).left);
    }
    EXPECT_EQ(FindFontCell('0').top, FindFontCell(' ').top + FONT_CELL_HEIGHT);
}

TEST_F(FontCells, CoverageIsAlphaOnly) {
    FontSheet sheet;
    sheet.SetCellPixel('A', 2, 3, 1);
    fontImage = sheet.image();
    const FontCell a = FindFontCell('A');
    EXPECT_EQ(FontCoverage(a, 2, 3), 1);
    EXPECT_EQ(FontCoverage(a, 2, 4), 0);
    // Colour without alpha is not ink.
    static unsigned char rgba[4] = {255, 255, 255, 0};
    fontImage = Image{rgba, 1, 1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    EXPECT_EQ(FontCoverage(FontCell{0, 0}, 0, 0), 0);
}

TEST_F(FontCells, ANarrowSheetCutsTheLastColumn) {
    FontSheet narrow(240, 79);
    narrow.FillCell('O', 255);
    fontImage = narrow.image();
    const FontCell o = FindFontCell('O');
    ResetLogRepeats();  // earlier tests may have logged these warnings many times
    testing::internal::CaptureStdout();
    EXPECT_EQ(FontCoverage(o, 0, 13), 255);
    EXPECT_EQ(FontCoverage(o, 0, 14), 0);  // x 240 lies outside
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("WARNING: IMAGE: Requested image pixel (240, 53) out of bounds"),
              std::string::npos);
}

}  // namespace

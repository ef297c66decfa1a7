// The committed font sheet, gfx/t_font.png, against what the demo reads from
// it: the cell grid, ink for every character the scroller shows, a blank
// space, the logo letters within the disc table, empty margins between
// glyphs, and a bold two-pixel stroke.
#include "files.h"
#include "png_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int CELL_W = 15;
constexpr int CELL_H = 13;
constexpr int LOGO_DISC_CAPACITY = 365;

class FontSheet : public testing::Test {
protected:
    static void SetUpTestSuite() { sheet_ = new Picture(LoadPicture(SourcePath("gfx/t_font.png"))); }
    static void TearDownTestSuite() { delete sheet_; }

    void SetUp() override { ASSERT_TRUE(sheet_->loaded()) << sheet_->error; }

    // Alpha of pixel (row, column) of the cell of `code`.
    static int Ink(int code, int row, int column) {
        return sheet_->alpha(CELL_W * (code % 16) + 1 + column, CELL_H * (code / 16) + 1 + row);
    }
    static int InkedPixels(int code) {
        int count = 0;
        for (int r = 0; r < CELL_H; ++r)
            for (int c = 0; c < CELL_W; ++c) count += Ink(code, r, c) != 0;
        return count;
    }
    static bool Full(int code, int row, int column) {
        return row >= 0 && row < CELL_H && column >= 0 && column < CELL_W && Ink(code, row, column) == 255;
    }
    static bool Required(int code) {
        return code == '.' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
    }
    static std::string Name(int code) {
        return code >= 32 && code < 127 ? std::string("'") + char(code) + "'" : std::to_string(code);
    }

    static Picture *sheet_;
};
Picture *FontSheet::sheet_ = nullptr;

TEST_F(FontSheet, IsAnRgbaSheetOfSixCellRows) {
    EXPECT_EQ(sheet_->width, 241);
    EXPECT_EQ(sheet_->height, 79);
    EXPECT_EQ(sheet_->channels, 4) << "coverage lives in the alpha channel";
}

TEST_F(FontSheet, InkIsWhite) {
    for (int y = 0; y < sheet_->height; ++y)
        for (int x = 0; x < sheet_->width; ++x)
            if (sheet_->alpha(x, y) > 0) {
                const unsigned char *p = sheet_->at(x, y);
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "at " << x << ", " << y;
            }
}

TEST_F(FontSheet, EveryScrollerCharacterHasInkAndNothingElseDoes) {
    for (int code = 0; code < 96; ++code) {
        if (Required(code)) EXPECT_GT(InkedPixels(code), 0) << Name(code) << " has no glyph";
        else EXPECT_EQ(InkedPixels(code), 0) << Name(code) << " should be blank";
    }
}

TEST_F(FontSheet, LogoLettersFitTheDiscTable) {
    const int count = InkedPixels('Z') + InkedPixels('E') + InkedPixels('K');
    std::printf("Z + E + K: %d inked pixels (table holds %d)\n", count, LOGO_DISC_CAPACITY);
    EXPECT_LE(count, LOGO_DISC_CAPACITY);
}

TEST_F(FontSheet, SheetBorderOutsideTheCellsIsEmpty) {
    for (int x = 0; x < sheet_->width; ++x) EXPECT_EQ(sheet_->alpha(x, 0), 0) << "row 0, x " << x;
    for (int y = 0; y < sheet_->height; ++y) EXPECT_EQ(sheet_->alpha(0, y), 0) << "column 0, y " << y;
}

// Glyphs sit in cell columns 1..12 and rows 0..11: three empty columns
// between scroller characters and an empty bottom row.
TEST_F(FontSheet, GlyphsKeepTheirMargins) {
    for (int code = 0; code < 96; ++code) {
        for (int r = 0; r < CELL_H; ++r) {
            for (int c : {0, 13, 14}) EXPECT_EQ(Ink(code, r, c), 0) << Name(code) << " column " << c;
        }
        for (int c = 0; c < CELL_W; ++c) EXPECT_EQ(Ink(code, 12, c), 0) << Name(code) << " row 12";
    }
}

// Every fully inked pixel has a fully inked neighbour beside it and one in
// the row above or below (straight or diagonal): no one-pixel hairlines
// across, down or slanting.
TEST_F(FontSheet, StrokesAreAtLeastTwoPixelsBothWays) {
    for (int code = 0; code < 96; ++code) {
        for (int r = 0; r < CELL_H; ++r) {
            for (int c = 0; c < CELL_W; ++c) {
                if (!Full(code, r, c)) continue;
                const bool across = Full(code, r, c - 1) || Full(code, r, c + 1);
                bool upDown = false;
                for (int dr : {-1, 1})
                    for (int dc : {-1, 0, 1})
                        upDown = upDown || Full(code, r + dr, c + dc);
                EXPECT_TRUE(across && upDown) << Name(code) << " row " << r << " column " << c;
            }
        }
    }
}

TEST_F(FontSheet, CapitalsAndDigitsUseMostOfTheCellHeight) {
    for (int code = '0'; code <= 'Z'; ++code) {
        if (!Required(code)) continue;
        int top = CELL_H, bottom = -1;
        for (int r = 0; r < CELL_H; ++r)
            for (int c = 0; c < CELL_W; ++c)
                if (Ink(code, r, c)) {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                }
        EXPECT_GE(bottom - top + 1, 11) << Name(code);
    }
}

}  // namespace

// One scroller glyph: the cull, the edge and row fades, coverage, the wave
// and the truncated block positions, on a 1224-pixel-wide screen.
#include "font_sheet.h"
#include "phases.h"
#include "platform_stats.h"
#include "record.h"
#include "resources.h"
#include "scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<RecordedCall> Blocks() {
    std::vector<RecordedCall> blocks;
    for (const RecordedCall &c : Recorded())
        if (c.kind == CallKind::DrawRectangle) blocks.push_back(c);
    return blocks;
}

class Scroller : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRecording();
        SetRecordedScreenWidth(1224);
        waveAngle = 0.0f;
        fontImage = sheet.image();
    }
    // The recorded screen width, the sheet and the wave phase outlive the
    // test otherwise.
    void TearDown() override {
        SetRecordedScreenWidth(1224);
        fontImage = Image{};
        waveAngle = 0.0f;
    }
    // Draws a glyph whose only ink is pixel (row, column) at the given
    // coverage and returns its single block (or fails).
    RecordedCall OneBlock(float x, int row = 0, int column = 0, unsigned char coverage = 255,
                          float y = 570.0f) {
        FontSheet one;
        one.SetCellPixel('A', row, column, coverage);
        fontImage = one.image();
        ResetRecording();
        DrawScrollerGlyph('A', x, y, WHITE);
        const std::vector<RecordedCall> blocks = Blocks();
        EXPECT_EQ(blocks.size(), 1u);
        return blocks.empty() ? RecordedCall{} : blocks[0];
    }
    FontSheet sheet;
};

TEST_F(Scroller, CullBoundsAreStrict) {
    sheet.FillCell('A', 255);
    fontImage = sheet.image();
    const struct { float x; bool drawn; } cases[] = {
        {-50.0f, true}, {-50.01f, false}, {1224.0f, true}, {1224.01f, false}, {600.0f, true}};
    for (const auto &c : cases) {
        ResetRecording();
        DrawScrollerGlyph('A', c.x, 570.0f, WHITE);
        EXPECT_EQ(Blocks().size(), c.drawn ? 195u : 0u) << c.x;
    }
}

TEST_F(Scroller, CulledGlyphReadsNoPixel) {
    fontImage = Image{};  // every read would log a warning
    ResetLogRepeats();  // earlier tests may have logged these warnings many times
    testing::internal::CaptureStdout();
    DrawScrollerGlyph('A', -50.01f, 570.0f, WHITE);
    DrawScrollerGlyph('A', 1224.01f, 570.0f, WHITE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    DrawScrollerGlyph('A', -50.0f, 570.0f, WHITE);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Requested image pixel (16, 53) out of bounds"), std::string::npos);
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(Scroller, AGlyphAtTheScreenWidthHasOnlyInvisibleBlocks) {
    sheet.FillCell('A', 255);
    fontImage = sheet.image();
    DrawScrollerGlyph('A', 1224.0f, 570.0f, WHITE);
    const std::vector<RecordedCall> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 195u);  // processed, one block per covered pixel
    for (const RecordedCall &b : blocks) EXPECT_EQ(b.color.a, 0) << b.i[0];
}

TEST_F(Scroller, EdgeFades) {
    const struct { float x; int alpha; } cases[] = {
        {-20.0f, 0}, {0.0f, 0}, {0.5f, 1}, {50.0f, 127}, {99.0f, 252}, {100.0f, 255},
        {1124.0f, 255}, {1124.5f, 253}, {1174.0f, 127}, {1223.0f, 2}, {1224.0f, 0}};
    for (const auto &c : cases) EXPECT_EQ(OneBlock(c.x).color.a, c.alpha) << c.x;
}

TEST_F(Scroller, OnANarrowScreenBothFadesApplyAndTheRightOneIsKept) {
    // 150 pixels wide: the left fade covers 0 to 100, the right one 50 to 150.
    SetRecordedScreenWidth(150);
    const struct { float x; int alpha; } cases[] = {
        {30.0f, 76},    // left fade only: 0.3
        {60.0f, 229},   // both: the right one's 0.9, not the left one's 0.6 (153)
        {50.0f, 127},   // exactly W - 100 is not past it: the left one's 0.5
        {100.0f, 127},  // exactly 100 is not inside the left fade: the right one's 0.5
        {120.0f, 76},   // right fade only: 0.3
    };
    for (const auto &c : cases) EXPECT_EQ(OneBlock(c.x).color.a, c.alpha) << c.x;
}

TEST_F(Scroller, CoverageTimesTheProductOfRowAndEdgeFades) {
    // alpha = float(a / 255.0) * (rowFade * edge), products in float. Taking
    // coverage times row fade first, or the whole product in double, gives
    // the byte one off at each of these.
    const struct { float x; int row; unsigned char coverage; int alpha; } cases[] = {
        {64.0f, 5, 25, 11},  // others: 10
        {96.0f, 6, 50, 29},  // others: 30
        {64.0f, 1, 45, 26},  // others: 27
    };
    for (const auto &c : cases)
        EXPECT_EQ(OneBlock(c.x, c.row, 0, c.coverage).color.a, c.alpha)
            << c.x << " row " << c.row << " coverage " << int(c.coverage);
}

TEST_F(Scroller, NegativeCodeReadsItsCellLeftOfTheSheet) {
    // Code -1's cell starts at x -14, y 1, so only its column 14 lies on the
    // sheet (x 0). The place a floor division would give, x 226 and y -12,
    // holds ink on the sheet's row 0 that must never be read.
    sheet.SetPixel(0, 1, 255);    // row 0, column 14
    sheet.SetPixel(0, 13, 255);   // row 12, column 14
    sheet.SetPixel(226, 0, 255);  // floor place: row 12, column 0
    sheet.SetPixel(240, 0, 255);  // floor place: row 12, column 14
    fontImage = sheet.image();
    waveAngle = 90.0f - 570.0f;  // no vertical offset at block x 570
    ResetLogRepeats();  // earlier tests may have logged these warnings many times
    testing::internal::CaptureStdout();
    DrawScrollerGlyph(-1, 500.0f, 570.0f, WHITE);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Requested image pixel (-14, 1) out of bounds"), std::string::npos);
    EXPECT_NE(log.find("Requested image pixel (-1, 13) out of bounds"), std::string::npos);
    EXPECT_EQ(log.find("(226, -12)"), std::string::npos);
    const std::vector<RecordedCall> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].i[0], 570);
    EXPECT_EQ(blocks[0].i[1], 570);
    EXPECT_EQ(blocks[1].i[0], 570);
    EXPECT_EQ(blocks[1].i[1], 570 + 60);
}

TEST_F(Scroller, BlocksPastTheRightEdgeGetNoAlpha) {
    // Column 14 of a glyph at 1200 lies at 1270: a negative fade, clamped.
    EXPECT_EQ(OneBlock(1200.0f, 0, 14).color.a, 0);
}

TEST_F(Scroller, RowFadeAndCoverage) {
    for (int row = 0; row < 13; ++row) EXPECT_EQ(OneBlock(500.0f, row).color.a, 255 - 16 * row);
    EXPECT_EQ(OneBlock(500.0f, 0, 0, 128).color.a, 128);
    EXPECT_EQ(OneBlock(500.0f, 12, 0, 128).color.a, 32);
    EXPECT_EQ(OneBlock(500.0f, 12, 0, 1).color.a, 0);
}

TEST_F(Scroller, ColourKeepsItsRgb) {
    sheet.SetCellPixel('A', 3, 3, 255);
    fontImage = sheet.image();
    DrawScrollerGlyph('A', 500.0f, 580.0f, BLUE);
    ASSERT_EQ(Blocks().size(), 1u);
    const Color c = Blocks()[0].color;
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 121);
    EXPECT_EQ(c.b, 241);
    EXPECT_EQ(c.a, 207);  // row 3: 255 - 48
}

TEST_F(Scroller, UncoveredPixelsMakeNoBlock) {
    DrawScrollerGlyph('A', 500.0f, 570.0f, WHITE);  // an empty cell
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(Scroller, WaveMovesBlocksUpAndDown) {
    const struct { float phase; int y; } cases[] = {{0.0f, 550}, {180.0f, 590}, {45.0f, 555},
                                                    {90.0f, 570}};
    for (const auto &c : cases) {
        waveAngle = c.phase - 500.0f;  // the phase is waveAngle + block x
        const RecordedCall b = OneBlock(500.0f);
        EXPECT_EQ(b.i[1], c.y) << c.phase;
        EXPECT_EQ(b.i[0], 500);
        EXPECT_EQ(b.i[2], 5);
        EXPECT_EQ(b.i[3], 5);
    }
}

TEST_F(Scroller, BlockGridAndTruncation) {
    waveAngle = 90.0f - 12.9f;  // no vertical offset at x 12.9
    EXPECT_EQ(OneBlock(12.9f).i[0], 12);
    waveAngle = 90.0f - 510.0f;
    const RecordedCall b = OneBlock(500.0f, 0, 2);  // column 2: 10 pixels right
    EXPECT_EQ(b.i[0], 510);
    EXPECT_EQ(b.i[1], 570);
    const RecordedCall low = OneBlock(500.0f, 4, 2, 255, 570.3f);
    EXPECT_EQ(low.i[1], 590);  // row 4: 20 pixels down, 590.3 truncated
}

}  // namespace

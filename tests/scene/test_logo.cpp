// The logo letters: disc centres with the running phase and their exact
// float/double arithmetic, the disc's look, the recorded centre table, and a
// sheet with more set pixels than the table holds.
#include "files.h"
#include "font_cells.h"
#include "font_sheet.h"
#include "logo.h"
#include "png_files.h"
#include "record.h"
#include "resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Vector2> RingCentres() {
    std::vector<Vector2> centres;
    for (const RecordedCall &c : Recorded())
        if (c.kind == CallKind::DrawRing) centres.push_back(Vector2{c.f[0], c.f[1]});
    return centres;
}

class Logo : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRecording();
        for (Vector2 &b : logoBlocks) b = Vector2{0.0f, 0.0f};
        logoBlockCount = 0;
        fontImage = sheet.image();
    }
    // The sheet dies with the test; the table goes back to its start state.
    void TearDown() override {
        fontImage = Image{};
        for (Vector2 &b : logoBlocks) b = Vector2{0.0f, 0.0f};
        logoBlockCount = 0;
    }
    FontSheet sheet;
};

TEST_F(Logo, FullCellCentresFollowTheWave) {
    sheet.FillCell('Z', 255);
    fontImage = sheet.image();
    DrawLogoLetter('Z', 50.0f, 112.0f, 0.0f);
    ASSERT_EQ(logoBlockCount, 195);
    // cy = float(s * 40 + y) + 32 * row: the sine term and y summed in double
    // and rounded once, the row offset added in float. Rounding the whole sum
    // at once moves slot 15 one float up (149.221054); rounding the sine term
    // before adding y moves slot 44 (190.984268); a float sine moves slot 97.
    const struct { int index; float x, y; } cases[] = {
        {0, 50.0f, 112.0f},                 // row 0, column 0: phase 0
        {1, 74.0f, 112.34906f},             // row 0, column 1: phase 0.5
        {15, 50.0f, 149.22104f},            // row 1, column 0: phase 7.5
        {44, 386.0f, 0x1.7df7fp+7f},        // row 2, column 14: 190.98425
        {97, 218.0f, 0x1.4df55p+8f},        // row 6, column 7: 333.95825
        {15 * 12 + 14, 386.0f, 535.70184f}, // row 12, column 14: phase 97
    };
    for (const auto &c : cases) {
        EXPECT_EQ(logoBlocks[c.index].x, c.x) << c.index;
        EXPECT_EQ(logoBlocks[c.index].y, c.y) << c.index;
    }
}

TEST_F(Logo, RunningPhaseAdvancesOverUnsetPixels) {
    sheet.SetCellPixel('E', 2, 3, 255);  // visited 33rd: phase + 0.5 * 33
    fontImage = sheet.image();
    DrawLogoLetter('E', 450.0f, 112.0f, 10.0f);
    ASSERT_EQ(logoBlockCount, 1);
    float phase = 10.0f;
    for (int k = 0; k < 33; ++k) phase = phase + 0.5f;
    const double s = std::sin(double(phase) * 0.017453293005625408);
    EXPECT_EQ(logoBlocks[0].x, 450.0f + 72.0f);
    EXPECT_EQ(logoBlocks[0].y, float(s * 40.0 + 112.0) + 64.0f);
}

TEST_F(Logo, AnyNonZeroAlphaIsAFullDisc) {
    sheet.SetCellPixel('K', 0, 0, 1);
    sheet.SetCellPixel('K', 0, 1, 255);
    fontImage = sheet.image();
    DrawLogoLetter('K', 850.0f, 112.0f, 0.0f);
    int rings = 0;
    for (const RecordedCall &c : Recorded()) {
        if (c.kind != CallKind::DrawRing) continue;
        ++rings;
        EXPECT_EQ(c.f[2], 0.0f);    // inner radius: a filled disc
        EXPECT_EQ(c.f[3], 10.0f);   // outer radius
        EXPECT_EQ(c.f[4], 0.0f);
        EXPECT_EQ(c.f[5], 360.0f);
        EXPECT_EQ(c.i[0], 3);
        EXPECT_EQ(c.color.r, 255);
        EXPECT_EQ(c.color.a, 63);  // same for alpha 1 and alpha 255
    }
    EXPECT_EQ(rings, 2);
}

TEST_F(Logo, EmptyCellDrawsNothingAndKeepsTheCount) {
    logoBlockCount = 7;
    DrawLogoLetter('Z', 50.0f, 112.0f, 0.0f);
    EXPECT_TRUE(RingCentres().empty());
    EXPECT_EQ(logoBlockCount, 7);
}

TEST_F(Logo, TwoCallsGiveTheSameCentresAndAppend) {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 15; ++c) sheet.SetCellPixel('Z', r, c, 200);
    fontImage = sheet.image();
    DrawLogoLetter('Z', 50.0f, 112.0f, 33.0f);
    DrawLogoLetter('Z', 50.0f, 112.0f, 33.0f);
    ASSERT_EQ(logoBlockCount, 180);
    for (int k = 0; k < 90; ++k) {
        EXPECT_EQ(logoBlocks[k].x, logoBlocks[k + 90].x);
        EXPECT_EQ(logoBlocks[k].y, logoBlocks[k + 90].y);
    }
}

TEST_F(Logo, CentresAreRecordedInDrawingOrder) {
    sheet.SetCellPixel('Z', 0, 5, 255);
    sheet.SetCellPixel('Z', 4, 2, 255);
    sheet.SetCellPixel('E', 1, 1, 255);
    fontImage = sheet.image();
    DrawLogoLetter('Z', 50.0f, 112.0f, 0.0f);
    DrawLogoLetter('E', 450.0f, 112.0f, 45.0f);
    const std::vector<Vector2> centres = RingCentres();
    ASSERT_EQ(logoBlockCount, 3);
    ASSERT_EQ(centres.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(logoBlocks[k].x, centres[k].x);
        EXPECT_EQ(logoBlocks[k].y, centres[k].y);
    }
    EXPECT_EQ(logoBlocks[0].x, 50.0f + 120.0f);
    EXPECT_EQ(logoBlocks[1].x, 50.0f + 48.0f);
    EXPECT_EQ(logoBlocks[2].x, 450.0f + 24.0f);
    EXPECT_EQ(logoBlocks[3].x, 0.0f);  // never written
}

TEST_F(Logo, SheetWithoutAlphaDrawsAllDiscsButFillsOnlyTheTable) {
    // A plain RGB sheet reads as opaque everywhere: 3 x 195 = 585 set pixels.
    std::vector<unsigned char> rgb(241 * 79 * 3, 0);
    fontImage = Image{rgb.data(), 241, 79, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8};
    DrawLogoLetter('Z', 50.0f, 112.0f, 0.0f);
    DrawLogoLetter('E', 450.0f, 112.0f, 45.0f);
    DrawLogoLetter('K', 850.0f, 112.0f, 90.0f);
    EXPECT_EQ(RingCentres().size(), 585u);
    EXPECT_EQ(logoBlockCount, MAX_LOGO_BLOCKS);
    // Slot 364 holds the 365th disc drawn; later discs are drawn, not kept.
    // (An address sanitizer build catches any write past the table.)
    const std::vector<Vector2> centres = RingCentres();
    EXPECT_EQ(logoBlocks[364].x, centres[364].x);
    EXPECT_EQ(logoBlocks[364].y, centres[364].y);
}

TEST_F(Logo, MissingSheetDrawsNothing) {
    fontImage = Image{};
    SetTraceLogLevel(LOG_ERROR);  // 195 out-of-bounds warnings
    DrawLogoLetter('Z', 50.0f, 112.0f, 0.0f);
    SetTraceLogLevel(LOG_INFO);
    EXPECT_TRUE(RingCentres().empty());
    EXPECT_EQ(logoBlockCount, 0);
}

}  // namespace

namespace {

TEST(LogoWithOurSheet, LettersFillExactlyTheirSlots) {
    Picture sheet = LoadPicture(SourcePath("gfx/t_font.png"));
    ASSERT_TRUE(sheet.loaded()) << sheet.error;
    fontImage = sheet.AsImage();
    int set = 0;
    for (int code : {'Z', 'E', 'K'}) {
        const FontCell cell = FindFontCell(code);
        for (int r = 0; r < FONT_CELL_HEIGHT; ++r)
            for (int c = 0; c < FONT_CELL_WIDTH; ++c) set += FontCoverage(cell, r, c) != 0;
    }
    ASSERT_GT(set, 0);
    ASSERT_LE(set, MAX_LOGO_BLOCKS);

    for (Vector2 &b : logoBlocks) b = Vector2{0.0f, 0.0f};
    logoBlockCount = 0;
    SetRecording(false);
    DrawLogoLetter('Z', 50.0f, 112.0f, 10.0f);
    DrawLogoLetter('E', 450.0f, 112.0f, 55.0f);
    DrawLogoLetter('K', 850.0f, 112.0f, 100.0f);
    SetRecording(true);
    ASSERT_EQ(logoBlockCount, set);
    // Every centre where the drawing rule puts it: letters in call order, set
    // pixels in reading order, each visit advancing the phase by 0.5.
    int slot = 0;
    const struct { int code; float x, phase; } letters[] = {
        {'Z', 50.0f, 10.0f}, {'E', 450.0f, 55.0f}, {'K', 850.0f, 100.0f}};
    for (const auto &letter : letters) {
        const FontCell cell = FindFontCell(letter.code);
        float phase = letter.phase;
        for (int r = 0; r < FONT_CELL_HEIGHT; ++r) {
            for (int c = 0; c < FONT_CELL_WIDTH; ++c, phase = phase + 0.5f) {
                if (FontCoverage(cell, r, c) == 0) continue;
                const double s = std::sin(double(phase) * 0.017453293005625408);
                EXPECT_EQ(logoBlocks[slot].x, letter.x + float(24 * c)) << slot;
                EXPECT_EQ(logoBlocks[slot].y, float(s * 40.0 + 112.0) + float(32 * r)) << slot;
                ++slot;
            }
        }
    }
    for (int k = set; k < MAX_LOGO_BLOCKS; ++k) {
        EXPECT_EQ(logoBlocks[k].x, 0.0f) << k;
        EXPECT_EQ(logoBlocks[k].y, 0.0f) << k;
    }
    fontImage = Image{};
    for (Vector2 &b : logoBlocks) b = Vector2{0.0f, 0.0f};
    logoBlockCount = 0;
}

}  // namespace

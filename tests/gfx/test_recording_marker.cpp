// The recording marker and the pixel font it is written in. The font on the
// CPU: the marker's text is covered and 71 pixels wide, capitals and digits
// sit in rows 1-7 of the 10-row cell, a character without a glyph advances
// like a space. The marker in the real window: it shows only while
// floor(seconds / 0.5) is odd, its text is the font's bits exactly at
// (50, height - 25), its disc is DrawRing's disc of radius 10 at
// (30, height - 20), it lands in the window even with a render texture bound,
// nothing of it stays in the batch, and the caller's target, shader, blend
// mode and texture are as before.
#include "gfx_internal.h"
#include "gfx_test_support.h"
#include "pixel_font.h"
#include "recording_marker.h"
#include "scratch_dir.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::gfx::BatchState;
using platform::gfx::DrawPixelText;
using platform::gfx::DrawRecordingMarker;
using platform::gfx::HasPixelGlyph;
using platform::gfx::PixelGlyphBit;
using platform::gfx::PixelGlyphWidth;
using platform::gfx::PixelTextWidth;
using platform::gfx::RecordingMarkerShown;
using platform::gfx::SaveBatchState;

constexpr Color kClear{20, 28, 48, 255};
constexpr Color kMaroon{190, 33, 55, 255};
constexpr Color kRed{230, 41, 55, 255};
constexpr const char *kText = "GIF RECORDING";
// 10 glyphs of 5, the two I's of 3, the space of 3 and 12 one-pixel gaps.
constexpr int kTextWidth = 71;
constexpr int kTextLeft = 50, kTextTop = kWindowHeight - 25, kLineHeight = 10;
constexpr int kDiscX = 30, kDiscY = kWindowHeight - 20;
constexpr double kShown = 0.75, kHidden = 0.25;

const char kCapsAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ------------------------------------------------------------- the font

// Whether `text` drawn at (0, 0) sets pixel (x, y): glyph after glyph, one
// pixel apart.
bool TextBit(const char *text, int x, int y) {
    int left = 0;
    for (const char *c = text; *c; ++c) {
        const int width = PixelGlyphWidth(*c);
        if (x >= left && x < left + width) return PixelGlyphBit(*c, x - left, y);
        left += width + 1;
    }
    return false;
}

bool RowHasBit(char c, int row) {
    for (int x = 0; x < PixelGlyphWidth(c); ++x)
        if (PixelGlyphBit(c, x, row)) return true;
    return false;
}

TEST(PixelFont, CoversTheMarkersTextAtItsStatedWidth) {
    int glyphs = 0, widths = 0;
    for (const char *c = kText; *c; ++c) {
        EXPECT_TRUE(HasPixelGlyph(*c)) << "'" << *c << "'";
        widths += PixelGlyphWidth(*c);
        ++glyphs;
    }
    EXPECT_EQ(PixelTextWidth(kText), kTextWidth);
    EXPECT_EQ(PixelTextWidth(kText), widths + (glyphs - 1) * 1);
    EXPECT_EQ(PixelTextWidth(""), 0);
    EXPECT_EQ(PixelTextWidth("I"), PixelGlyphWidth('I')) << "no spacing after the last glyph";
}

TEST(PixelFont, CapitalsAndDigitsFillRowsOneToSeven) {
    for (const char *c = kCapsAndDigits; *c; ++c) {
        SCOPED_TRACE(std::string("'") + *c + "'");
        ASSERT_TRUE(HasPixelGlyph(*c));
        EXPECT_GE(PixelGlyphWidth(*c), 3);
        EXPECT_LE(PixelGlyphWidth(*c), 5);
        EXPECT_TRUE(RowHasBit(*c, 1)) << "cap top";
        EXPECT_TRUE(RowHasBit(*c, 7)) << "baseline";
        for (int row : {0, 8, 9}) EXPECT_FALSE(RowHasBit(*c, row)) << "row " << row;
        EXPECT_FALSE(PixelGlyphBit(*c, PixelGlyphWidth(*c), 4)) << "right of the glyph";
        EXPECT_FALSE(PixelGlyphBit(*c, 0, 10)) << "below the line";
    }
}

TEST(PixelFont, EveryCapitalAndDigitIsADifferentPicture) {
    auto picture = [](char c) {
        std::string p;
        for (int y = 0; y < kLineHeight; ++y) {
            for (int x = 0; x < PixelGlyphWidth(c); ++x) p += PixelGlyphBit(c, x, y) ? '#' : '.';
            p += '\n';
        }
        return p;
    };
    for (const char *a = kCapsAndDigits; *a; ++a)
        for (const char *b = a + 1; *b; ++b) EXPECT_NE(picture(*a), picture(*b)) << *a << " and " << *b;
}

TEST(PixelFont, PunctuationHasGlyphsAndTheSpaceIsBlank) {
    for (char c : std::string(" .:-!?")) EXPECT_TRUE(HasPixelGlyph(c)) << "'" << c << "'";
    for (char c : std::string(".:-!?")) {
        bool any = false;
        for (int row = 0; row < kLineHeight; ++row) any = any || RowHasBit(c, row);
        EXPECT_TRUE(any) << "'" << c << "' draws something";
    }
    for (int row = 0; row < kLineHeight; ++row) EXPECT_FALSE(RowHasBit(' ', row));
    EXPECT_GT(PixelGlyphWidth(' '), 0);
}

TEST(PixelFont, ACharacterWithoutAGlyphAdvancesLikeASpace) {
    for (char c : {'~', 'a', '\x7f', '\xe9'}) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c)));
        EXPECT_FALSE(HasPixelGlyph(c));
        EXPECT_EQ(PixelGlyphWidth(c), PixelGlyphWidth(' '));
        for (int y = 0; y < kLineHeight; ++y)
            for (int x = 0; x < PixelGlyphWidth(' '); ++x) EXPECT_FALSE(PixelGlyphBit(c, x, y));
    }
    EXPECT_EQ(PixelTextWidth("A~B"), PixelTextWidth("A B"));
}

// ---------------------------------------------------------- blink times

struct BlinkCase {
    double seconds;
    bool shown;
};

void PrintTo(const BlinkCase &c, std::ostream *os) { *os << c.seconds << (c.shown ? " shown" : " hidden"); }

const BlinkCase kDrawnBlinks[] = {
    {0.0, false}, {0.25, false}, {0.4999, false}, {0.5, true},  {0.75, true},
    {0.9999, true}, {1.0, false}, {1.2, false},   {1.6, true},  {1e6 + 0.6, true},
};

TEST(RecordingMarkerTime, OddHalfSecondsShowIt) {
    for (const BlinkCase &c : kDrawnBlinks) EXPECT_EQ(RecordingMarkerShown(c.seconds), c.shown) << c.seconds;
    // Beyond the times the demo reaches: a negative odd count, and times no
    // integer holds.
    EXPECT_TRUE(RecordingMarkerShown(-0.25));
    EXPECT_FALSE(RecordingMarkerShown(-0.75));
    EXPECT_TRUE(RecordingMarkerShown(1e12 + 0.5));
    EXPECT_FALSE(RecordingMarkerShown(1e300));
    EXPECT_FALSE(RecordingMarkerShown(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(RecordingMarkerShown(std::numeric_limits<double>::quiet_NaN()));
}

// --------------------------------------------------------- in the window

class RecordingMarker : public SharedWindow {};

// A window frame cleared to kClear, `draw` run in it, read before the swap.
Pixels Frame(const std::function<void()> &draw) {
    BeginDrawing();
    ClearBackground(kClear);
    draw();
    Pixels p = ReadScreen();
    EndDrawing();
    return p;
}

Pixels MarkerFrame(double seconds) {
    return Frame([seconds] { DrawRecordingMarker(seconds); });
}

// Pixels in [x0, x1) x [y0, y1) that are not expected(x, y): none, or the
// first few of them.
::testing::AssertionResult Matches(const Pixels &p, int x0, int y0, int x1, int y1,
                                   const std::function<Color(int, int)> &expected) {
    if (p.Empty()) return ::testing::AssertionFailure() << "nothing read";
    std::ostringstream wrong;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color want = expected(x, y), got = p.At(x, y);
            if (got == want) continue;
            if (++count <= 8) {
                wrong << " (" << x << ", " << y << ") is ";
                PrintTo(got, &wrong);
                wrong << " not ";
                PrintTo(want, &wrong);
            }
        }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ:" << wrong.str();
}

// The text's box and 5 pixels around it (clear of the disc, which ends at
// x = 40): red exactly where the font has a bit.
::testing::AssertionResult TextDrawn(const Pixels &p) {
    return Matches(p, kTextLeft - 5, kTextTop - 5, kTextLeft + kTextWidth + 5, kTextTop + kLineHeight + 5,
                   [](int x, int y) {
                       const int tx = x - kTextLeft, ty = y - kTextTop;
                       const bool inBox = tx >= 0 && tx < kTextWidth && ty >= 0 && ty < kLineHeight;
                       return inBox && TextBit(kText, tx, ty) ? kRed : kClear;
                   });
}

bool AllClear(const Pixels &p) {
    return Matches(p, 0, 0, p.width, p.height, [](int, int) { return kClear; });
}

double CentreDistance(int x, int y) { return std::hypot(x + 0.5 - kDiscX, y + 0.5 - kDiscY); }

class MarkerBlink : public RecordingMarker, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(MarkerBlink, DrawsOnOddHalfSecondsOnly) {
    const BlinkCase c = GetParam();
    const Pixels p = MarkerFrame(c.seconds);
    ASSERT_FALSE(p.Empty());
    if (!c.shown) {
        EXPECT_TRUE(AllClear(p));
        return;
    }
    EXPECT_EQ(p.At(kDiscX, kDiscY), kMaroon);
    EXPECT_TRUE(TextDrawn(p));
    // Nothing beyond the disc's and the text's corner.
    EXPECT_TRUE(Matches(p, 0, 0, p.width, kTextTop - 10, [](int, int) { return kClear; }));
    EXPECT_TRUE(Matches(p, kTextLeft + kTextWidth, 0, p.width, p.height, [](int, int) { return kClear; }));
}

INSTANTIATE_TEST_SUITE_P(Times, MarkerBlink, ::testing::ValuesIn(kDrawnBlinks),
                         [](const ::testing::TestParamInfo<BlinkCase> &info) {
                             return std::to_string(info.index) + (info.param.shown ? "_shown" : "_hidden");
                         });

TEST_F(RecordingMarker, TextIsTheFontsBitsInRedAtItsPlace) {
    EXPECT_TRUE(TextDrawn(MarkerFrame(kShown)));
}

TEST_F(RecordingMarker, DiscIsDrawRingsDiscOfRadiusTenInMaroon) {
    const Pixels p = MarkerFrame(kShown);
    ASSERT_FALSE(p.Empty());
    for (int dy : {-1, 0})
        for (int dx : {-1, 0}) EXPECT_EQ(p.At(kDiscX + dx, kDiscY + dy), kMaroon) << "centre";
    // 7.5 to 8.5 from the centre, and 9.2 on a diagonal: outside a disc of
    // radius 9.
    const int inside[][2] = {{22, 220}, {38, 220}, {30, 211}, {30, 228}, {24, 214}, {36, 226}};
    for (const auto &xy : inside) EXPECT_EQ(p.At(xy[0], xy[1]), kMaroon) << xy[0] << ", " << xy[1];
    EXPECT_EQ(p.At(kDiscX + 9, kDiscY - 1), kMaroon) << "9.5 out, near a corner of the polygon";
    EXPECT_TRUE(Matches(p, kDiscX - 15, kDiscY - 15, kDiscX + 15, kWindowHeight, [&](int x, int y) {
        return CentreDistance(x, y) >= 11.0 ? kClear : p.At(x, y);
    })) << "beyond 11 from the centre";

    const Pixels ring = Frame([] {
        DrawRing(Vector2{float(kDiscX), float(kDiscY)}, 0.0f, 10.0f, 0.0f, 360.0f, 0, kMaroon);
    });
    EXPECT_TRUE(Matches(p, kDiscX - 12, kDiscY - 12, kDiscX + 12, kDiscY + 12,
                        [&](int x, int y) { return ring.At(x, y); }))
        << "the same pixels as DrawRing's disc";
}

TEST_F(RecordingMarker, NothingOfItStaysInTheBatch) {
    BeginDrawing();
    ClearBackground(kClear);
    const unsigned long long draws = GetTotalDrawCalls();
    DrawRecordingMarker(kShown);
    EXPECT_EQ(GetTotalDrawCalls(), draws + 1) << "disc and text in one flush";
    // What the swap would show, read without the flush ReadScreen makes.
    Pixels p;
    p.width = kWindowWidth;
    p.height = kWindowHeight;
    std::vector<unsigned char> raw(std::size_t(p.width) * p.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    p.rgba.resize(raw.size());
    const std::size_t row = std::size_t(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        std::copy_n(raw.data() + (p.height - 1 - y) * row, row, p.rgba.data() + y * row);
    EndDrawing();
    EXPECT_EQ(p.At(kDiscX, kDiscY), kMaroon);
    EXPECT_TRUE(TextDrawn(p));
}

bool SameState(const BatchState &a, const BatchState &b) {
    return a.texture == b.texture && a.program == b.program && a.blend == b.blend &&
           a.mvpLocation == b.mvpLocation && a.target == b.target && a.targetWidth == b.targetWidth &&
           a.targetHeight == b.targetHeight;
}

// Adds its colour's alpha as green: shows that it, not the default shader,
// drew the quad after the marker.
const char *const kGreenShader =
    "#version 330\nin vec2 fragTexCoord;\nin vec4 fragColor;\nout vec4 finalColor;\n"
    "void main() { finalColor = vec4(0.0, 1.0, 0.0, fragColor.a); }\n";

TEST_F(RecordingMarker, LeavesTheCallersTargetShaderBlendAndTextureAsTheyWere) {
    ScratchDir dir("marker");
    const std::string path = dir.File("green.fs");
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kGreenShader, f);
    std::fclose(f);
    const Shader green = LoadShader(nullptr, path.c_str());
    ASSERT_NE(green.id, 0u);
    const Texture2D sprite = MakeTexture(2, 2, [](int, int) { return WHITE; });
    ASSERT_NE(sprite.id, 0u);
    constexpr Color kCanvasClear{40, 60, 80, 255};

    BeginDrawing();
    ClearBackground(kClear);
    BeginTextureMode(canvas());
    ClearBackground(kCanvasClear);
    DrawTextureRec(sprite, Rectangle{0, 0, 2, 2}, Vector2{300, 5}, WHITE);  // the batch's texture
    BeginBlendMode(BLEND_ADDITIVE);
    BeginShaderMode(green);
    const BatchState before = SaveBatchState();
    DrawRecordingMarker(kShown);
    const BatchState after = SaveBatchState();
    // Over the marker's corner: it must land on the canvas, green and added.
    DrawTextureRec(sprite, Rectangle{0, 0, 2, 2}, Vector2{300, 5}, WHITE);
    DrawRectangle(20, 210, 40, 20, Rgba(200, 0, 0, 128));
    EndShaderMode();
    EndBlendMode();
    EndTextureMode();
    const Pixels window = ReadScreen();
    EndDrawing();
    const Pixels target = ReadTarget(canvas());
    UnloadTexture(sprite);
    UnloadShader(green);

    EXPECT_TRUE(SameState(before, after));
    EXPECT_EQ(after.target, canvas().id);
    EXPECT_EQ(after.texture, sprite.id);
    ASSERT_FALSE(window.Empty());
    ASSERT_FALSE(target.Empty());
    EXPECT_TRUE(TextDrawn(window)) << "in the window, the rectangle not on it";
    EXPECT_EQ(window.At(kDiscX, kDiscY), kMaroon);
    // 60 + 255 * 128/255 = 188; red and blue untouched.
    const Color added = Rgba(40, 188, 80, 255);
    EXPECT_TRUE(Matches(target, 0, 200, kWindowWidth, kWindowHeight, [&](int x, int y) {
        return x >= 20 && x < 60 && y >= 210 && y < 230 ? added : kCanvasClear;
    })) << "the canvas holds the rectangle and nothing of the marker";
}

TEST_F(RecordingMarker, HiddenItDrawsAndChangesNothing) {
    BeginDrawing();
    ClearBackground(kClear);
    BeginTextureMode(canvas());
    BeginBlendMode(BLEND_ADDITIVE);
    const BatchState before = SaveBatchState();
    const unsigned long long draws = GetTotalDrawCalls();
    DrawRecordingMarker(kHidden);
    EXPECT_TRUE(SameState(before, SaveBatchState()));
    EXPECT_EQ(GetTotalDrawCalls(), draws);
    EndBlendMode();
    EndTextureMode();
    const Pixels p = ReadScreen();
    EndDrawing();
    EXPECT_TRUE(AllClear(p));
}

TEST_F(RecordingMarker, PixelTextSkipsACharacterWithoutAGlyphByASpace) {
    const Pixels missing = RenderInto(canvas(), kClear, [] { DrawPixelText("A~B", 7, 3, WHITE); });
    const Pixels spaced = RenderInto(canvas(), kClear, [] { DrawPixelText("A B", 7, 3, WHITE); });
    EXPECT_TRUE(Matches(missing, 0, 0, 40, 20, [](int x, int y) {
        return TextBit("A B", x - 7, y - 3) ? WHITE : kClear;
    }));
    EXPECT_TRUE(Matches(missing, 0, 0, 40, 20, [&](int x, int y) { return spaced.At(x, y); }));
}

}  // namespace

// Blending, read back from a real render texture: the alpha mode blends the
// alpha channel with the same factors as the colour (the purple wash over
// the background comes out (64, 51, 99) with alpha 207-208), the additive
// mode adds, EndBlendMode goes back to alpha, and Fade's truncated byte (63
// for 0.25, not 64) is what gets drawn.
#include "gfx_test_support.h"

namespace {

constexpr Color kBackground{20, 28, 48, 255};

struct BlendCase {
    const char *name;
    int mode;
    Color background;
    Color source;
    Color expected;  // rgb exact up to rounding; alpha checked separately
    int alphaLow, alphaHigh;
};

// Parameterised tests print their case by name.
void PrintTo(const BlendCase &c, std::ostream *os) { *os << c.name; }

const BlendCase kBlendCases[] = {
    // 200 * 63/255 + 20 * 192/255 = 64.5; alpha 63 * 63/255 + 255 * 192/255 = 207.6.
    {"wash_alpha", BLEND_ALPHA, kBackground, Rgba(200, 122, 255, 63), Rgba(64, 51, 99, 0), 207, 208},
    // dst + src * a: 20 + 200 * 128/255 = 120.4 ...; alpha 255 + 128 * 0.5 saturates.
    {"additive", BLEND_ADDITIVE, kBackground, Rgba(200, 100, 50, 128), Rgba(120, 78, 73, 0), 255, 255},
    {"additive_saturates", BLEND_ADDITIVE, Rgba(200, 200, 200, 255), Rgba(255, 255, 255, 255),
     Rgba(255, 255, 255, 0), 255, 255},
    // Over a transparent target alpha blends too: 63 * 63/255 = 15.6.
    {"alpha_over_transparent", BLEND_ALPHA, Rgba(0, 0, 0, 0), Rgba(255, 255, 255, 63),
     Rgba(63, 63, 63, 0), 15, 16},
};

class Blend : public SharedWindow, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blend, MixesColourAndAlpha) {
    const BlendCase c = GetParam();
    const Pixels p = RenderInto(canvas(), c.background, [&] {
        BeginBlendMode(c.mode);
        DrawRectangle(10, 10, 20, 20, c.source);
        EndBlendMode();
    });
    ASSERT_FALSE(p.Empty());
    const Color got = p.At(20, 20);
    EXPECT_COLOR_NEAR((Rgba(got.r, got.g, got.b, 0)), c.expected, 1);
    EXPECT_GE(got.a, c.alphaLow);
    EXPECT_LE(got.a, c.alphaHigh);
    EXPECT_EQ(p.At(5, 5), c.background) << "outside the rectangle";
}

INSTANTIATE_TEST_SUITE_P(Modes, Blend, ::testing::ValuesIn(kBlendCases),
                         [](const ::testing::TestParamInfo<BlendCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, WashOfFadedPurpleGivesTheDemoBackdrop) {
    // Fade(PURPLE, 0.25) must give alpha 63: with 64 red would be 65.
    const Pixels p = RenderInto(canvas(), kBackground, [] {
        DrawRectangle(0, 0, kWindowWidth, kWindowHeight, Fade(PURPLE, 0.25f));
    });
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(0, 0), (Rgba(64, 51, 99, 208)), 1);
    EXPECT_COLOR_NEAR(p.At(kWindowWidth - 1, kWindowHeight - 1), (Rgba(64, 51, 99, 208)), 1);
    EXPECT_EQ(p.At(160, 120).r, 64);
}

TEST_F(SharedWindow, EndBlendModeReturnsToAlphaBlending) {
    const Color src{200, 100, 50, 128};
    const Pixels p = RenderInto(canvas(), kBackground, [&] {
        BeginBlendMode(BLEND_ADDITIVE);
        DrawRectangle(0, 0, 10, 10, src);
        EndBlendMode();
        DrawRectangle(20, 0, 10, 10, src);
    });
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(5, 5), (Rgba(120, 78, 73, 255)), 1);
    // 200 * 0.502 + 20 * 0.498 = 110.4, 100 * 0.502 + 28 * 0.498 = 64.1, 50 * 0.502 + 48 * 0.498 = 49.
    const Color alpha = p.At(25, 5);
    EXPECT_COLOR_NEAR((Rgba(alpha.r, alpha.g, alpha.b, 0)), (Rgba(110, 64, 49, 0)), 1);
}

TEST_F(SharedWindow, WindowBlendsLikeARenderTexture) {
    BeginDrawing();
    ClearBackground(kBackground);
    DrawRectangle(0, 0, kWindowWidth, kWindowHeight, Fade(PURPLE, 0.25f));
    const Pixels p = ReadScreen();
    EndDrawing();
    ASSERT_FALSE(p.Empty());
    const Color c = p.At(100, 100);
    EXPECT_COLOR_NEAR((Rgba(c.r, c.g, c.b, 0)), (Rgba(64, 51, 99, 0)), 1);
}

}  // namespace

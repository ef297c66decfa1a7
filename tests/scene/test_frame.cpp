// The frame's composition, seen through test doubles of the three drawers
// (linked in place of the real ones) and the recording platform: the order of
// the passes, the letters' phases, the 660 scroller characters with shadow
// before face at positions formed in double, the disc count reset, and the
// flipped blit of the render texture through the post-process shader.
#include "color_compare.h"
#include "frame.h"
#include "logo.h"
#include "phases.h"
#include "record.h"
#include "resources.h"
#include "scroller.h"
#include "star_layers.h"

#include <gtest/gtest.h>

#include <vector>

// ---- test doubles of the drawers, recording their arguments in call order
namespace {
struct DrawerCall {
    char what;  // 'L' letter, 'S' star layers, 'G' glyph
    int code;
    float x, y, phase;
    Color color;
    std::size_t platformCallsBefore;  // position among the platform calls
    int blockCountAtCall;
};
std::vector<DrawerCall> drawerCalls;
}  // namespace

Vector2 logoBlocks[MAX_LOGO_BLOCKS];
int logoBlockCount = 0;

void DrawLogoLetter(int code, float x, float y, float phase) {
    drawerCalls.push_back({'L', code, x, y, phase, {}, Recorded().size(), logoBlockCount});
    logoBlockCount += 100;  // as if the letter had drawn 100 discs
}
void DrawStarLayers() {
    drawerCalls.push_back({'S', 0, 0, 0, 0, {}, Recorded().size(), logoBlockCount});
}
void DrawScrollerGlyph(int code, float x, float y, Color color) {
    drawerCalls.push_back({'G', code, x, y, 0, color, Recorded().size(), logoBlockCount});
}

namespace {

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRecording();
        drawerCalls.clear();
        sceneTarget = LoadRenderTexture(SCREEN_WIDTH, SCREEN_HEIGHT);  // ids 5 / 6
        crtShader = Shader{3, nullptr};
        ResetRecording();
        logoAngle = 0.0f;
        scrollOffset = 0.0f;
        logoBlockCount = 123;  // whatever the last frame left
    }
    void TearDown() override { scrollText = savedText; }
    const char *savedText = scrollText;
};

TEST_F(Frame, PassesRunInStackingOrder) {
    DrawSceneFrame();
    const std::vector<RecordedCall> &calls = Recorded();
    const std::vector<CallKind> expected = {
        CallKind::BeginTextureMode, CallKind::ClearBackground, CallKind::DrawRectangle,
        CallKind::EndTextureMode,   CallKind::BeginDrawing,    CallKind::BeginShaderMode,
        CallKind::DrawTextureRec,   CallKind::EndShaderMode,   CallKind::EndDrawing};
    ASSERT_EQ(RecordedKinds(), expected);

    EXPECT_EQ(calls[0].id, 5u);  // into sceneTarget
    EXPECT_EQ(calls[1].color, (Color{20, 28, 48, 255}));
    const RecordedCall &wash = calls[2];
    EXPECT_EQ(wash.i[0], 0);
    EXPECT_EQ(wash.i[1], 0);
    EXPECT_EQ(wash.i[2], 1224);
    EXPECT_EQ(wash.i[3], 672);
    EXPECT_EQ(wash.color, (Color{200, 122, 255, 63}));
    EXPECT_EQ(calls[5].id, 3u);  // crtShader

    // Letters, then stars, then all glyphs, all between the wash and the end
    // of texture mode.
    ASSERT_EQ(drawerCalls.size(), 3u + 1u + 2u * SCROLLER_CHARS);
    for (const DrawerCall &d : drawerCalls) EXPECT_EQ(d.platformCallsBefore, 3u);
    EXPECT_EQ(drawerCalls[0].what, 'L');
    EXPECT_EQ(drawerCalls[2].what, 'L');
    EXPECT_EQ(drawerCalls[3].what, 'S');
    for (std::size_t k = 4; k < drawerCalls.size(); ++k) EXPECT_EQ(drawerCalls[k].what, 'G');
}

TEST_F(Frame, CountIsResetOnceBeforeTheLetters) {
    DrawSceneFrame();
    EXPECT_EQ(drawerCalls[0].blockCountAtCall, 0);
    EXPECT_EQ(drawerCalls[1].blockCountAtCall, 100);  // not reset between letters
    EXPECT_EQ(drawerCalls[2].blockCountAtCall, 200);
    EXPECT_EQ(logoBlockCount, 300);
}

TEST_F(Frame, LettersSpellZekWithOffsetPhasesNotWrapped) {
    logoAngle = 360.0f;
    DrawSceneFrame();
    ASSERT_GE(drawerCalls.size(), 3u);
    const struct { int code; float x, phase; } expected[3] = {
        {'Z', 50.0f, 360.0f}, {'E', 450.0f, 405.0f}, {'K', 850.0f, 450.0f}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(drawerCalls[k].code, expected[k].code);
        EXPECT_EQ(drawerCalls[k].x, expected[k].x);
        EXPECT_EQ(drawerCalls[k].y, 112.0f);
        EXPECT_EQ(drawerCalls[k].phase, expected[k].phase);
    }
}

TEST_F(Frame, LetterPhasesFollowTheLogoAngleWhereverItIs) {
    // Z, E and K take logoAngle, 45 + it and 90 + it, never wrapped or
    // reduced, also with the angle out of range after a very long frame.
    const struct { float logo, z, e, k; } cases[] = {
        {0.0f, 0.0f, 45.0f, 90.0f},
        {315.5f, 315.5f, 360.5f, 405.5f},
        {640.0f, 640.0f, 685.0f, 730.0f},   // 1000 less one wrap
        {-0.25f, -0.25f, 44.75f, 89.75f},
    };
    for (const auto &c : cases) {
        drawerCalls.clear();
        logoAngle = c.logo;
        DrawSceneFrame();
        ASSERT_GE(drawerCalls.size(), 3u);
        const float expected[3] = {c.z, c.e, c.k};
        const int codes[3] = {'Z', 'E', 'K'};
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(drawerCalls[n].what, 'L') << c.logo;
            EXPECT_EQ(drawerCalls[n].code, codes[n]) << c.logo;
            EXPECT_EQ(drawerCalls[n].phase, expected[n]) << c.logo << " letter " << n;
        }
    }
}

TEST_F(Frame, EachCharacterDrawsShadowThenFace) {
    scrollOffset = 1234.5f;
    DrawSceneFrame();
    ASSERT_EQ(drawerCalls.size(), 4u + 2u * SCROLLER_CHARS);
    for (int i = 0; i < SCROLLER_CHARS; ++i) {
        const DrawerCall &shadow = drawerCalls[4 + 2 * i];
        const DrawerCall &face = drawerCalls[5 + 2 * i];
        ASSERT_EQ(shadow.code, int(scrollText[i]));
        ASSERT_EQ(face.code, int(scrollText[i]));
        ASSERT_EQ(shadow.y, 580.0f);
        ASSERT_EQ(face.y, 570.0f);
        ASSERT_EQ(shadow.color, (BLUE));
        ASSERT_EQ(face.color, (WHITE));
        ASSERT_EQ(face.x, float(76.0 * i - 1234.5));
        ASSERT_EQ(shadow.x, float(76.0 * i - 1234.5 + 10.0));
    }
}

TEST_F(Frame, PositionsAreFormedInDoubleAndRoundedOnce) {
    // The shadow's x is 76 - offset + 10 rounded once; rounding the difference
    // to float first would give exactly 74 here.
    scrollOffset = 12.0000048f;
    DrawSceneFrame();
    ASSERT_EQ(drawerCalls.size(), 4u + 2u * SCROLLER_CHARS);
    const DrawerCall &shadow = drawerCalls[4 + 2];
    EXPECT_EQ(shadow.x, float(76.0 - double(scrollOffset) + 10.0));
    EXPECT_NE(shadow.x, 74.0f);
    EXPECT_EQ(shadow.x, 73.9999924f);
}

TEST_F(Frame, TextBytesAreSignedAndOnly660AreRead) {
    static char text[661];
    for (int i = 0; i < 660; ++i) text[i] = char(0x80 + (i % 3));  // bytes 128, 129, 130
    text[660] = '\0';
    scrollText = text;
    DrawSceneFrame();
    ASSERT_EQ(drawerCalls.size(), 4u + 2u * 660u);
    EXPECT_EQ(drawerCalls[4].code, -128);
    EXPECT_EQ(drawerCalls[6].code, -127);
    EXPECT_EQ(drawerCalls[8].code, -126);
}

TEST_F(Frame, ScreenPassBlitsTheTextureFlipped) {
    DrawSceneFrame();
    ASSERT_EQ(Recorded().size(), 9u);
    const RecordedCall &blit = Recorded()[6];
    ASSERT_EQ(blit.kind, CallKind::DrawTextureRec);
    EXPECT_EQ(blit.id, 6u);  // sceneTarget's colour texture
    const float expected[6] = {0.0f, 0.0f, 1224.0f, -672.0f, 0.0f, 0.0f};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(blit.f[k], expected[k]) << k;
    EXPECT_EQ(blit.color, (WHITE));
}

TEST_F(Frame, BlitSizeIsReadFromTheTextureEachFrame) {
    sceneTarget.texture.width = 640;
    sceneTarget.texture.height = 360;
    DrawSceneFrame();
    ASSERT_EQ(Recorded().size(), 9u);
    ASSERT_EQ(Recorded()[6].kind, CallKind::DrawTextureRec);
    EXPECT_EQ(Recorded()[6].f[2], 640.0f);
    EXPECT_EQ(Recorded()[6].f[3], -360.0f);
    EXPECT_EQ(Recorded()[2].i[2], 1224);  // the wash keeps its constant size
}

}  // namespace

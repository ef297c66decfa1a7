// Where shapes and sprites land, read back pixel by pixel: rectangles,
// rings and discs (coverage, angle direction, argument swaps), textured quads
// with origin, scale, rotation and flips, and the render texture shown
// upright by a negative source height, with the texture coordinates the
// post-process shader sees.
#include "gfx_test_support.h"
#include "log_capture.h"
#include "scratch_dir.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};

bool Lit(Color c) { return c.r > 127; }

TEST_F(SharedWindow, RectangleCoversExactlyItsPixels) {
    const Pixels p = RenderInto(canvas(), BLACK, [] { DrawRectangle(10, 20, 5, 3, WHITE); });
    ASSERT_FALSE(p.Empty());
    for (int y = 18; y < 25; ++y)
        for (int x = 8; x < 17; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 20 && y < 23;
            EXPECT_EQ(Lit(p.At(x, y)), inside) << "(" << x << ", " << y << ")";
        }
}

struct RingCase {
    const char *name;
    float inner, outer, start, end;
    int segments;
    // Coverage by distance from the centre: lit inside (litFrom, litTo),
    // dark below darkBelow and above darkAbove.
    float litFrom, litTo, darkBelow, darkAbove;
    int halfPlane;  // 0 all around; +1 only below the centre (y > cy); -1 only above
};

// Parameterised tests print their case by name.
void PrintTo(const RingCase &c, std::ostream *os) { *os << c.name; }

const RingCase kRings[] = {
    // Too few segments: the count comes from the radius (10 at radius 10),
    // a decagon whose edges stay outside 9.5.
    {"disc_r10_from_radius", 0.0f, 10.0f, 0.0f, 360.0f, 3, 0.0f, 9.0f, -1.0f, 10.5f, 0},
    {"disc_swapped_radii_and_angles", 10.0f, 0.0f, 360.0f, 0.0f, 3, 0.0f, 9.0f, -1.0f, 10.5f, 0},
    {"annulus", 5.0f, 10.0f, 0.0f, 360.0f, 36, 5.5f, 9.0f, 4.5f, 10.5f, 0},
    // 0..180 degrees turns clockwise from +x through +y: the lower half.
    {"lower_half", 0.0f, 10.0f, 0.0f, 180.0f, 0, 1.0f, 9.0f, -1.0f, 10.5f, +1},
    {"upper_half", 0.0f, 10.0f, 180.0f, 360.0f, 0, 1.0f, 9.0f, -1.0f, 10.5f, -1},
};

class Ring : public SharedWindow, public ::testing::WithParamInterface<RingCase> {};

TEST_P(Ring, CoversWhatItsRadiiAndAnglesSay) {
    const RingCase c = GetParam();
    const float cx = 60.0f, cy = 50.0f;
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawRing(Vector2{cx, cy}, c.inner, c.outer, c.start, c.end, c.segments, WHITE);
    });
    ASSERT_FALSE(p.Empty());
    int wrong = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 40; x < 80; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            bool inPlane = true;
            if (c.halfPlane > 0) inPlane = dy > 1.0f;
            if (c.halfPlane < 0) inPlane = dy < -1.0f;
            const bool mustBeLit = inPlane && d > c.litFrom && d < c.litTo;
            const bool otherHalf = (c.halfPlane > 0 && dy < -1.0f) || (c.halfPlane < 0 && dy > 1.0f);
            const bool mustBeDark = d < c.darkBelow || d > c.darkAbove || otherHalf;
            const bool lit = Lit(p.At(x, y));
            if ((mustBeLit && !lit) || (mustBeDark && lit)) {
                if (++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") at distance " << d
                                                << (lit ? " is lit" : " is dark");
            }
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Ring, ::testing::ValuesIn(kRings),
                         [](const ::testing::TestParamInfo<RingCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, RingSegmentCountFollowsTheRadius) {
    // Asked for too few segments at radius 10 the ring gets 10: a decagon of
    // area 5 * 100 * sin(36 deg) = 293.9 pixels, where 20 segments would
    // cover 309 and a true circle 314.
    const Pixels p = RenderInto(canvas(), BLACK, [] {
        DrawRing(Vector2{60.0f, 50.0f}, 0.0f, 10.0f, 0.0f, 360.0f, 0, WHITE);
    });
    ASSERT_FALSE(p.Empty());
    int lit = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 45; x < 75; ++x) lit += Lit(p.At(x, y)) ? 1 : 0;
    EXPECT_NEAR(lit, 294, 6);
    // Corner at 0 degrees reaches (70, 50); the middle of the edge from 0 to
    // 36 degrees passes inside pixel (69, 52), whose centre is 9.82 out.
    EXPECT_TRUE(Lit(p.At(69, 50)));
    EXPECT_FALSE(Lit(p.At(69, 52)));
}

// A 64x64 white sprite and a two-colour one (left half red, right green).
Texture2D WhiteSprite() {
    return MakeTexture(64, 64, [](int, int) { return WHITE; });
}
Texture2D RedGreenSprite() {
    return MakeTexture(8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
}

// The lit bounding box of a picture: {x0, y0, x1, y1} with x1, y1 exclusive.
struct Box {
    int x0, y0, x1, y1;
};
bool operator==(Box a, Box b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
std::ostream &operator<<(std::ostream &os, Box b) {
    return os << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}
Box LitBox(const Pixels &p) {
    Box b{p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Color c = p.At(x, y);
            if (c.r + c.g + c.b < 384) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
        }
    return b;
}

struct PlacementCase {
    const char *name;
    Rectangle source, dest;
    Vector2 origin;
    float rotation;
    Box expected;
};

// Parameterised tests print their case by name.
void PrintTo(const PlacementCase &c, std::ostream *os) { *os << c.name; }

const PlacementCase kPlacements[] = {
    // 64x64 at scale 0.5 with origin (16, 16): centred on (100, 80).
    {"half_scale_centred", {0, 0, 64, 64}, {100, 80, 32, 32}, {16, 16}, 0.0f, {84, 64, 116, 96}},
    // An odd 5x7 cell at scale 2 (10x14), origin (4, 6): starts 4 left, 6 up.
    {"odd_cell_scale_2", {3, 5, 5, 7}, {50, 50, 10, 14}, {4, 6}, 0.0f, {46, 44, 56, 58}},
    // 90 degrees clockwise about the pivot: +x of the sprite points down,
    // so the 40x20 quad hangs below the pivot and to its left.
    {"rotated_90_about_corner", {0, 0, 64, 64}, {160, 120, 40, 20}, {0, 0}, 90.0f, {140, 120, 160, 160}},
    {"rotated_90_about_centre", {0, 0, 64, 64}, {160, 120, 40, 20}, {20, 10}, 90.0f, {150, 100, 170, 140}},
    {"rotated_180", {0, 0, 64, 64}, {160, 120, 40, 20}, {0, 0}, 180.0f, {120, 100, 160, 120}},
};

class Placement : public SharedWindow, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, OriginScaleAndRotationPutTheQuadWhereExpected) {
    const PlacementCase c = GetParam();
    const Texture2D sprite = WhiteSprite();
    ASSERT_NE(sprite.id, 0u);
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawTexturePro(sprite, c.source, c.dest, c.origin, c.rotation, WHITE);
    });
    UnloadTexture(sprite);
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(LitBox(p), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sprites, Placement, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementCase> &info) {
                             return std::string(info.param.name);
                         });

struct OrientationCase {
    const char *name;
    Rectangle source;
    float rotation;
    Vector2 nearProbe, farProbe;  // pixels where the sprite's left / right half lands
};

// Parameterised tests print their case by name.
void PrintTo(const OrientationCase &c, std::ostream *os) { *os << c.name; }

const OrientationCase kOrientations[] = {
    {"plain", {0, 0, 8, 4}, 0.0f, {105, 110}, {135, 110}},
    {"negative_width_flips_left_right", {0, 0, -8, 4}, 0.0f, {135, 110}, {105, 110}},
    {"negative_height_keeps_left_right", {0, 0, 8, -4}, 0.0f, {105, 110}, {135, 110}},
    // Clockwise: the sprite's left half (near the pivot) stays at the top.
    {"rotated_90", {0, 0, 8, 4}, 90.0f, {90, 105}, {90, 135}},
};

class Orientation : public SharedWindow, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, HalvesLandOnTheirSide) {
    const OrientationCase c = GetParam();
    const Texture2D sprite = RedGreenSprite();
    ASSERT_NE(sprite.id, 0u);
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawTexturePro(sprite, c.source, Rectangle{100, 100, 40, 20}, Vector2{0, 0}, c.rotation, WHITE);
    });
    UnloadTexture(sprite);
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(int(c.nearProbe.x), int(c.nearProbe.y)), kRed, 2);
    EXPECT_COLOR_NEAR(p.At(int(c.farProbe.x), int(c.farProbe.y)), kGreen, 2);
}

INSTANTIATE_TEST_SUITE_P(Sprites, Orientation, ::testing::ValuesIn(kOrientations),
                         [](const ::testing::TestParamInfo<OrientationCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, VerticalFlipAndSubRectanglesPickTheRightTexels) {
    // Top row red, bottom row green, 2 wide x 4 high: a source of rows 0-1
    // is all red; with a negative height the green bottom comes out on top.
    const Texture2D sprite = MakeTexture(2, 4, [](int, int y) { return y < 2 ? kRed : kGreen; });
    ASSERT_NE(sprite.id, 0u);
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawTextureRec(sprite, Rectangle{0, 0, 2, 4}, Vector2{10, 10}, WHITE);
        DrawTexturePro(sprite, Rectangle{0, 0, 2, -4}, Rectangle{20, 10, 20, 40}, Vector2{0, 0}, 0, WHITE);
        DrawTexturePro(sprite, Rectangle{0, 0, 2, 2}, Rectangle{50, 10, 20, 40}, Vector2{0, 0}, 0, WHITE);
    });
    UnloadTexture(sprite);
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(10, 10), kRed, 2);
    EXPECT_COLOR_NEAR(p.At(11, 13), kGreen, 2);
    EXPECT_COLOR_NEAR(p.At(30, 12), kGreen, 2);
    EXPECT_COLOR_NEAR(p.At(30, 47), kRed, 2);
    EXPECT_COLOR_NEAR(p.At(60, 12), kRed, 2);
    EXPECT_COLOR_NEAR(p.At(60, 30), kRed, 2);  // the whole sprite would be green here
}

TEST_F(SharedWindow, TintMultipliesTheTexture) {
    const Texture2D sprite = MakeTexture(4, 4, [](int, int) { return Rgba(255, 128, 64, 255); });
    ASSERT_NE(sprite.id, 0u);
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawTextureRec(sprite, Rectangle{0, 0, 4, 4}, Vector2{0, 0}, Rgba(128, 255, 255, 255));
    });
    UnloadTexture(sprite);
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(1, 1), (Rgba(128, 128, 64, 255)), 1);
}

TEST_F(SharedWindow, TextureIdZeroDrawsNothing) {
    const Pixels p = RenderInto(canvas(), BLACK, [] {
        DrawTexturePro(Texture2D{0, 64, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8}, Rectangle{0, 0, 64, 64},
                       Rectangle{0, 0, 64, 64}, Vector2{0, 0}, 0, WHITE);
    });
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(LitBox(p), (Box{p.width, p.height, 0, 0}));
}

// The scene is drawn into a render texture and shown through a shader with
// a negative source height: it must appear upright, and the shader must see
// t = 1 at the top of the window.
class SceneBlit : public SharedWindow {
protected:
    void DrawSplitScene() {
        BeginTextureMode(canvas());
        ClearBackground(BLUE);                              // bottom part stays blue
        DrawRectangle(0, 0, kWindowWidth, 40, kRed);        // a red band at the top
        EndTextureMode();
    }
};

TEST_F(SceneBlit, RenderTextureKeepsTheTopOfTheSceneAtTheTopOfItsTexture) {
    DrawSplitScene();
    std::vector<unsigned char> raw(std::size_t(kWindowWidth) * kWindowHeight * 4);
    ASSERT_TRUE(ReadRenderTexturePixels(canvas(), raw.data()));
    auto glRow = [&](int row) {
        const unsigned char *p = raw.data() + std::size_t(row) * kWindowWidth * 4;
        return Rgba(p[0], p[1], p[2], p[3]);
    };
    // GL row 0 is t = 0: the bottom of the scene. The red top is at t = 1.
    EXPECT_EQ(glRow(0), (BLUE));
    EXPECT_EQ(glRow(kWindowHeight - 1), kRed);
}

TEST_F(SceneBlit, NegativeHeightShowsTheSceneUpright) {
    DrawSplitScene();
    const Texture2D scene = canvas().texture;
    BeginDrawing();
    DrawTextureRec(scene, Rectangle{0, 0, float(scene.width), float(-scene.height)}, Vector2{0, 0}, WHITE);
    const Pixels p = ReadScreen();
    EndDrawing();
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(10, 5), kRed, 0);
    EXPECT_COLOR_NEAR(p.At(10, 39), kRed, 0);
    EXPECT_COLOR_NEAR(p.At(10, 41), (BLUE), 0);
    EXPECT_COLOR_NEAR(p.At(10, kWindowHeight - 1), (BLUE), 0);
}

TEST_F(SceneBlit, ShaderSeesTexCoordOneAtTheTopLeft) {
    ScratchDir dir("texcoord");
    const std::string fs = dir.File("texcoord.fs");
    std::FILE *f = std::fopen(fs.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("#version 330\n"
               "in vec2 fragTexCoord;\nin vec4 fragColor;\n"
               "uniform sampler2D texture0;\nuniform vec4 colDiffuse;\nout vec4 finalColor;\n"
               "void main() { finalColor = vec4(fragTexCoord, 0.0, 1.0); }\n",
               f);
    std::fclose(f);
    const Shader show = LoadShader(nullptr, fs.c_str());
    ASSERT_NE(show.id, 0u);

    DrawSplitScene();
    const Texture2D scene = canvas().texture;
    BeginDrawing();
    BeginShaderMode(show);
    DrawTextureRec(scene, Rectangle{0, 0, float(scene.width), float(-scene.height)}, Vector2{0, 0}, WHITE);
    EndShaderMode();
    const Pixels p = ReadScreen();
    EndDrawing();
    UnloadShader(show);
    ASSERT_FALSE(p.Empty());
    EXPECT_COLOR_NEAR(p.At(0, 0), (Rgba(0, 255, 0, 255)), 2);
    EXPECT_COLOR_NEAR(p.At(kWindowWidth - 1, kWindowHeight - 1), (Rgba(255, 0, 0, 255)), 2);
    EXPECT_COLOR_NEAR(p.At(kWindowWidth - 1, 0), (Rgba(255, 255, 0, 255)), 2);
    EXPECT_COLOR_NEAR(p.At(0, kWindowHeight - 1), (Rgba(0, 0, 0, 255)), 2);
}

}  // namespace

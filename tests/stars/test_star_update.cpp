// The star update, run both in its fast form and in its plain reference form:
// orbit positions (single-precision sums after the rounded offset, even and
// odd stars turning opposite ways), the flare's decay course, re-lighting,
// the open 28 x 28 box, and the unwritten (0, 0) slots acting as a disc at the
// top-left corner whatever the disc count says.
#include "star_scene.h"
#include "star_update.h"
#include "star_update_literal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct UpdateForm {
    const char *name;
    void (*update)();
};
void PrintTo(const UpdateForm &form, std::ostream *out) { *out << form.name; }

class StarUpdate : public ::testing::TestWithParam<UpdateForm> {
protected:
    void SetUp() override { ClearStarScene(); }
    void TearDown() override { ClearStarScene(); }  // leave the records as at start
    void Update() { GetParam().update(); }
};

// Star j of layer L placed by its orbit (angle, radius).
struct Star {
    int layer, j;
    float angle, radius;
};

void Place(const Star &s) {
    starOrbits[s.layer][s.j].angle = s.angle;
    starOrbits[s.layer][s.j].radius = s.radius;
}
StarOrbit &Orbit(const Star &s) { return starOrbits[s.layer][s.j]; }
Vector2 Position(const Star &s) { return starSprites[s.layer][s.j].position; }

TEST_P(StarUpdate, OrbitPositions) {
    layerAngle[0] = 0.0f;
    layerAngle[1] = 10.0f;
    layerAngle[2] = 20.0f;
    layerAngle[3] = 30.0f;
    const struct {
        Star star;
        float x, y;
    } cases[] = {
        // The cosine term (about 4.4e-6) is lost when 336 is added in float.
        {{0, 0, 90, 100}, 712.0f, 336.0f},
        // Layer angle 10: even stars at 90 + 10, odd ones at 90 - 10.
        {{1, 0, 90, 100}, 0x1.633d8ap+9f, 0x1.615d64p+8f},  // (710.48, 353.36)
        {{1, 1, 90, 100}, 0x1.633d8ap+9f, 0x1.3ea29cp+8f},  // (710.48, 318.64)
        {{0, 3, 0, 250}, 612.0f, 86.0f},                     // straight up
        {{3, 1999, 137, 0}, 612.0f, 336.0f},                 // radius 0: the centre
        // Not clipped to the picture; the last star of a layer moves too.
        {{3, 1998, 270, 800}, -0x1.4347fp+6f, -0x1.000018p+6f},
        {{2, 5, 10, 500}, 0x1.069684p+9f, -0x1.38cec8p+7f},  // theta -10
        {{2, 6, 360, 700}, 0x1.a9b504p+9f, -0x1.41c8e8p+8f},
    };
    for (const auto &c : cases) Place(c.star);
    starSprites[2][6].scale = 0.37f;
    starSprites[2][6].colorIndex = 2.0f;
    Update();
    for (const auto &c : cases) {
        EXPECT_EQ(Position(c.star).x, c.x) << c.star.layer << "/" << c.star.j;
        EXPECT_EQ(Position(c.star).y, c.y) << c.star.layer << "/" << c.star.j;
        EXPECT_EQ(Orbit(c.star).angle, c.star.angle);
        EXPECT_EQ(Orbit(c.star).radius, c.star.radius);
    }
    EXPECT_EQ(starSprites[2][6].scale, 0.37f);  // only the position is written
    EXPECT_EQ(starSprites[2][6].colorIndex, 2.0f);
}

TEST_P(StarUpdate, EvenStarsClockwiseOddCounterClockwise) {
    const Star even{1, 10, 0, 300}, odd{1, 11, 0, 300};
    Place(even);
    Place(odd);
    Update();
    EXPECT_EQ(Position(even).x, 612.0f);
    EXPECT_EQ(Position(odd).x, 612.0f);
    layerAngle[1] = 5.0f;
    Update();
    EXPECT_GT(Position(even).x, 612.0f);  // from the top towards the right
    EXPECT_LT(Position(odd).x, 612.0f);   // from the top towards the left
    EXPECT_EQ(Position(even).y, Position(odd).y);
}

TEST_P(StarUpdate, OpenBoxAroundEachDisc) {
    // The star sits at the centre (radius 0): (612, 336).
    const struct {
        float x, y;
        bool lit;
    } cases[] = {
        {612, 336, true},
        {625, 349, true},  // 13 off along both axes, about 18.4 away: a box, not a circle
        {599, 349, true},
        {626, 336, false},  // exactly 14 along one axis
        {612, 322, false},
        {598, 322, false},
        {std::nextafter(626.0f, 0.0f), 336, true},  // one float inside
        {612, std::nextafter(322.0f, 336.0f), true},
        {std::nextafter(598.0f, 0.0f), 336, false},
        {632, 336, false},
    };
    for (const auto &c : cases) {
        ClearStarScene();
        MoveAllSlotsAway();
        logoBlocks[200] = Vector2{c.x, c.y};
        Update();
        EXPECT_EQ(starOrbits[0][0].flare, c.lit ? 0.5f : 0.0f) << c.x << ", " << c.y;
    }
}

TEST_P(StarUpdate, FlareCourseAfterTheLastHit) {
    MoveAllSlotsAway();
    logoBlocks[0] = Vector2{612.0f, 340.0f};
    Update();
    ASSERT_EQ(starOrbits[2][7].flare, 0.5f);
    Update();  // still near: 0.5 again
    ASSERT_EQ(starOrbits[2][7].flare, 0.5f);

    logoBlocks[0] = Vector2{-50000.0f, -50000.0f};
    float expected = 0.5f;
    for (int frame = 1; frame <= 16; ++frame) {
        Update();
        expected = expected - 0.03f;
        EXPECT_EQ(starOrbits[2][7].flare, expected) << frame;
        EXPECT_NEAR(starOrbits[2][7].flare, 0.5 - 0.03 * frame, 1e-6) << frame;
    }
    EXPECT_NEAR(starOrbits[2][7].flare, 0.02f, 1e-6);
    Update();
    EXPECT_EQ(starOrbits[2][7].flare, 0.0f);  // the 17th frame
    Update();
    EXPECT_EQ(starOrbits[2][7].flare, 0.0f);
}

TEST_P(StarUpdate, RelightingStoresThePeak) {
    MoveAllSlotsAway();
    logoBlocks[10] = Vector2{600.0f, 330.0f};
    logoBlocks[11] = Vector2{620.0f, 340.0f};  // near the same stars: still 0.5
    const struct {
        int j;
        float before, after;
    } cases[] = {{0, 0.0f, 0.5f}, {1, 0.5f, 0.5f}, {2, 0.47f, 0.5f}, {3, 0.02f, 0.5f}};
    for (const auto &c : cases) starOrbits[0][c.j].flare = c.before;
    // Far stars just decay; a flare below one step ends at 0.
    starOrbits[1][0] = StarOrbit{0.0f, 0.47f, 300.0f};
    starOrbits[1][1] = StarOrbit{0.0f, 0.01f, 300.0f};
    Update();
    for (const auto &c : cases) EXPECT_EQ(starOrbits[0][c.j].flare, c.after) << c.j;
    EXPECT_EQ(starOrbits[1][0].flare, 0.47f - 0.03f);
    EXPECT_EQ(starOrbits[1][1].flare, 0.0f);
}

TEST_P(StarUpdate, UnwrittenSlotsLightTheTopLeftCorner) {
    // An odd star of layer 0 with layer angle 0.4 at 298.6 degrees, radius
    // 690: it lands a few pixels from the picture's top-left corner.
    layerAngle[0] = 0.4f;
    const Star corner{0, 1, 299.0f, 690.0f};
    const Star beside{0, 3, 299.0f, 720.0f};  // same ray, past the corner box
    Place(corner);
    Place(beside);

    // First frame: every slot (0, 0).
    Update();
    ASSERT_LT(std::fabs(Position(corner).x), 14.0f);
    ASSERT_LT(std::fabs(Position(corner).y), 14.0f);
    ASSERT_GE(std::fabs(Position(beside).x), 14.0f);
    EXPECT_EQ(Orbit(corner).flare, 0.5f);
    EXPECT_EQ(Orbit(beside).flare, 0.0f);

    // Any later frame: 300 discs written far from the corner, the count says
    // 300, and the 65 slots beyond it still light the corner.
    for (int k = 0; k < 300; ++k) logoBlocks[k] = Vector2{400.0f + float(k), 200.0f};
    logoBlockCount = 300;
    Orbit(corner).flare = 0.0f;
    Update();
    EXPECT_EQ(Orbit(corner).flare, 0.5f);

    // Only a slot past the count at (0, 0) does it: move the last one too.
    for (int k = 300; k < MAX_LOGO_BLOCKS; ++k) logoBlocks[k] = Vector2{900.0f, 200.0f};
    logoBlocks[364] = Vector2{0.0f, 0.0f};
    Orbit(corner).flare = 0.0f;
    Update();
    EXPECT_EQ(Orbit(corner).flare, 0.5f);
    logoBlocks[364] = Vector2{900.0f, 200.0f};
    Update();
    EXPECT_EQ(Orbit(corner).flare, 0.47f);
}

INSTANTIATE_TEST_SUITE_P(BothForms, StarUpdate,
                         ::testing::Values(UpdateForm{"Fast", UpdateStars},
                                           UpdateForm{"Literal", UpdateStarsLiteral}),
                         [](const ::testing::TestParamInfo<UpdateForm> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// Filling the star field: the ranges of every field, the exact number of
// draws (six per star), the order of a star's draws, and that one seed gives
// one field.
#include "random.h"
#include "star_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct FieldCopy {
    std::vector<StarOrbit> orbits;
    std::vector<StarSprite> sprites;
};

FieldCopy CopyField() {
    FieldCopy c;
    c.orbits.assign(&starOrbits[0][0], &starOrbits[0][0] + STAR_LAYERS * STARS_PER_LAYER);
    c.sprites.assign(&starSprites[0][0], &starSprites[0][0] + STAR_LAYERS * STARS_PER_LAYER);
    return c;
}

bool IsWhole(float v) { return std::floor(v) == v; }

TEST(StarFill, EveryFieldInRange) {
    // The 76 sizes the scale draw can give: n hundredths plus 0.15, n = 0..75.
    std::set<float> scales;
    for (int n = 0; n <= 75; ++n) scales.insert(float(double(float(n) / 100.0f) + 0.15));
    ASSERT_EQ(scales.size(), 76u);
    EXPECT_EQ(scales.count(0.15f), 1u);
    EXPECT_EQ(scales.count(0.9f), 1u);

    for (std::uint64_t seed : {0ull, 1ull, 1700000000123456000ull}) {
        SCOPED_TRACE(seed);
        SeedRandom(rng, seed);
        FillStarField();
        int innerHalf = 0;
        for (int layer = 0; layer < STAR_LAYERS; ++layer) {
            for (int j = 0; j < STARS_PER_LAYER; ++j) {
                const StarOrbit &o = starOrbits[layer][j];
                const StarSprite &s = starSprites[layer][j];
                ASSERT_EQ(o.flare, 0.0f);
                ASSERT_TRUE(o.radius >= 0.0f && o.radius <= 800.0f) << o.radius;
                ASSERT_TRUE(IsWhole(o.angle) && o.angle >= 0.0f && o.angle <= 360.0f) << o.angle;
                ASSERT_EQ(scales.count(s.scale), 1u) << s.scale;
                ASSERT_TRUE(IsWhole(s.colorIndex) && s.colorIndex >= 0.0f && s.colorIndex <= 4.0f)
                    << s.colorIndex;
                ASSERT_TRUE(s.position.x >= 0.0f && s.position.x <= 1224.0f);
                ASSERT_TRUE(s.position.y >= 0.0f && s.position.y <= 672.0f);
                if (o.radius < 400.0f) ++innerHalf;
            }
        }
        // 800 * sqrt(u) spreads evenly over the disc's area: a quarter of the
        // stars lie within half the radius (a plain 800 * u would put half there).
        EXPECT_NEAR(innerHalf, 2000, 200);
    }
}

TEST(StarFill, TakesExactly48000Draws) {
    SeedRandom(rng, 99);
    RandomGenerator expected = rng;
    FillStarField();
    for (int n = 0; n < 48000; ++n) NextRandom(expected);
    EXPECT_EQ(std::memcmp(rng.s, expected.s, sizeof rng.s), 0);
}

TEST(StarFill, DrawsOfAStarInOrder) {
    // Star (0, 0) takes the first six outputs and star (3, 1999) the last
    // six: x, y, scale, colour, angle, radius.
    SeedRandom(rng, 2024);
    RandomGenerator g = rng;
    FillStarField();

    std::vector<double> u(48000);
    for (double &v : u) v = UniformFromOutput(NextRandom(g));
    for (int star : {0, 7999}) {
        SCOPED_TRACE(star);
        const double *d = u.data() + 6 * star;
        const StarSprite &s = starSprites[star / 2000][star % 2000];
        const StarOrbit &o = starOrbits[star / 2000][star % 2000];
        EXPECT_EQ(s.position.x, float(1224.0 * d[0]));
        EXPECT_EQ(s.position.y, float(672.0 * d[1]));
        EXPECT_EQ(s.scale, float(double(float(int(float(d[2] * 75.0))) / 100.0f) + 0.15));
        EXPECT_EQ(s.colorIndex, float(int(float(d[3] * 4.0))));
        EXPECT_EQ(o.angle, float(int(float(d[4] * 360.0))));
        EXPECT_EQ(o.radius, std::sqrt(float(d[5])) * 800.0f);
    }
}

TEST(StarFill, OneSeedOneField) {
    SeedRandom(rng, 123456789);
    FillStarField();
    const FieldCopy first = CopyField();
    SeedRandom(rng, 123456789);
    FillStarField();
    const FieldCopy second = CopyField();
    EXPECT_EQ(std::memcmp(first.orbits.data(), second.orbits.data(),
                          first.orbits.size() * sizeof(StarOrbit)),
              0);
    EXPECT_EQ(std::memcmp(first.sprites.data(), second.sprites.data(),
                          first.sprites.size() * sizeof(StarSprite)),
              0);

    SeedRandom(rng, 123456790);
    FillStarField();
    const FieldCopy other = CopyField();
    EXPECT_NE(std::memcmp(first.orbits.data(), other.orbits.data(),
                          first.orbits.size() * sizeof(StarOrbit)),
              0);
}

}  // namespace

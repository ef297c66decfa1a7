// The committed star sprite, gfx/t_star.png: 64 x 64, white, a bright core
// that fades out smoothly and is gone well before the edge (the demo turns
// it, so any ink near the border would show a square), centred so that it
// turns about its middle, and with spikes standing out from the glow.
#include "files.h"
#include "png_files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class StarSprite : public testing::Test {
protected:
    static void SetUpTestSuite() { star_ = new Picture(LoadPicture(SourcePath("gfx/t_star.png"))); }
    static void TearDownTestSuite() { delete star_; }
    void SetUp() override {
        ASSERT_TRUE(star_->loaded()) << star_->error;
        ASSERT_EQ(star_->width, 64);
        ASSERT_EQ(star_->height, 64);
        ASSERT_EQ(star_->channels, 4);
    }
    static Picture *star_;
};
Picture *StarSprite::star_ = nullptr;

TEST_F(StarSprite, WhiteWhereverItHasInk) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (star_->alpha(x, y) > 0) {
                const unsigned char *p = star_->at(x, y);
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "at " << x << ", " << y;
            }
}

TEST_F(StarSprite, NothingOutsideTheInscribedCircle) {
    // Pixel centres further than 30 px from the sprite's centre, which
    // includes the whole border, stay clear.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0) <= 30.0) continue;
            EXPECT_EQ(star_->alpha(x, y), 0) << "at " << x << ", " << y;
        }
    }
}

TEST_F(StarSprite, BrightCentre) {
    for (int y : {31, 32})
        for (int x : {31, 32}) EXPECT_GE(star_->alpha(x, y), 250) << "at " << x << ", " << y;
}

TEST_F(StarSprite, FadesWithoutRingsAlongEveryRay) {
    const struct { int dx, dy; } rays[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                           {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto &ray : rays) {
        // Start at the centre pixel on that ray's side.
        int x = ray.dx > 0 ? 32 : 31, y = ray.dy > 0 ? 32 : 31;
        int previous = star_->alpha(x, y);
        for (; x >= 0 && x < 64 && y >= 0 && y < 64; x += ray.dx, y += ray.dy) {
            EXPECT_LE(star_->alpha(x, y), previous) << "ray " << ray.dx << "," << ray.dy << " at " << x
                                                     << ", " << y;
            previous = star_->alpha(x, y);
        }
    }
}

TEST_F(StarSprite, SymmetricAboutItsCentre) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int a = star_->alpha(x, y);
            ASSERT_EQ(a, star_->alpha(63 - x, y)) << "left/right at " << x << ", " << y;
            ASSERT_EQ(a, star_->alpha(x, 63 - y)) << "top/bottom at " << x << ", " << y;
            ASSERT_EQ(a, star_->alpha(y, x)) << "diagonal at " << x << ", " << y;
        }
}

TEST_F(StarSprite, SpikesStandOutFromTheGlow) {
    // 14 px out along an axis (a long spike) against the same distance
    // between the spikes (22.5 degrees off the axis): at least three times
    // as opaque.
    const int onSpike = star_->alpha(32 + 14, 32);
    const int between = star_->alpha(32 + 13, 32 + 5);
    EXPECT_GE(onSpike, 3 * between) << "on spike " << onSpike << ", between " << between;
}

}  // namespace

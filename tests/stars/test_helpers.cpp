// The scene helpers: the remap's operation order (quotient rounded before the
// product, no fused multiply-add), the sprite cell's destination and pivot,
// the parity test, the degree conversion of the polar offset (single-precision
// pi, so quarter turns are not exact), and the box test's strict, double
// precision comparisons.
#include "record.h"
#include "scene_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(RemapRange, OperationOrderAndNoClamping) {
    const struct {
        float value, inStart, inEnd, outStart, outEnd, expected;
    } cases[] = {
        {50, 0, 100, 0, 1, 0.5f},
        {-20, 0, 100, 0, 1, -0.2f},  // not clamped to 0
        {12, 0, 12, 1, 0.25f, 0.25f},
        {1174, 1124, 1224, 1, 0, 0.5f},
        // 1/3 rounded to float before the product: 1.6666667, not 1.6666666.
        {1, 0, 3, 0, 5, 0x1.aaaaacp+0f},
        // Product rounded before the sum: 5.333333, not 5.3333335 (fused).
        {1, 0, 3, 7, 2, 0x1.555554p+2f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemapRange(c.value, c.inStart, c.inEnd, c.outStart, c.outEnd), c.expected)
            << c.value << " from " << c.inStart << ".." << c.inEnd << " onto " << c.outStart
            << ".." << c.outEnd;
}

TEST(DrawSpriteCell, DestinationAndHalfPixelPivot) {
    const struct {
        int cellX, cellY, x, y, width, height;
        float scale;
        float dstW, dstH, originX, originY;
    } cases[] = {
        {0, 0, 100, 200, 64, 64, 0.5f, 32, 32, 16, 16},
        // Odd sizes: the pivot is (width / 2, height / 2) in whole texels.
        {0, 0, -3, 9, 5, 7, 2.0f, 10, 14, 4, 6},
        {16, 32, 0, 0, 64, 64, 1.35f, 64 * 1.35f, 64 * 1.35f, 32 * 1.35f, 32 * 1.35f},
    };
    const Texture2D texture{11, 128, 128, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    const Color tint{22, 230, 255, 63};
    for (const auto &c : cases) {
        ResetRecording();
        DrawSpriteCell(texture, c.cellX, c.cellY, c.x, c.y, c.width, c.height, -359.5f, c.scale,
                       tint);
        ASSERT_EQ(Recorded().size(), 1u);
        const RecordedCall &call = Recorded()[0];
        ASSERT_EQ(call.kind, CallKind::DrawTexturePro);
        EXPECT_EQ(call.id, 11u);
        const float expected[11] = {float(c.cellX), float(c.cellY), float(c.width),
                                    float(c.height), float(c.x),     float(c.y),
                                    c.dstW,          c.dstH,         c.originX,
                                    c.originY,       -359.5f};
        for (int k = 0; k < 11; ++k) EXPECT_EQ(call.f[k], expected[k]) << c.width << " f" << k;
        EXPECT_EQ(call.color.r, 22);
        EXPECT_EQ(call.color.g, 230);
        EXPECT_EQ(call.color.b, 255);
        EXPECT_EQ(call.color.a, 63);
    }
}

TEST(IsOdd, LowestBit) {
    const struct {
        int n, odd;
    } cases[] = {{0, 0}, {1, 1}, {1998, 0}, {1999, 1}, {-3, 1}, {-4, 0}};
    for (const auto &c : cases) EXPECT_EQ(IsOdd(c.n), c.odd) << c.n;
}

TEST(MakeRectangle, FieldsInOrder) {
    // Four distinct values, none of them whole: any swap of fields, or a
    // field passed through an int, shows.
    const Rectangle r = MakeRectangle(1.5f, -2.25f, 64.75f, 0.125f);
    EXPECT_EQ(r.x, 1.5f);
    EXPECT_EQ(r.y, -2.25f);
    EXPECT_EQ(r.width, 64.75f);
    EXPECT_EQ(r.height, 0.125f);
}

TEST(PolarOffset, SinglePrecisionPiDegrees) {
    const struct {
        float angle, radius, x, y;
    } cases[] = {
        {0, 100, 0.0f, -100.0f},
        {45, 100, 0x1.1ad7bcp+6f, -0x1.1ad7bcp+6f},  // 70.71068
        {30, 800, 400.0f, -0x1.5a69p+9f},            // -692.8203
        // Quarter turns miss by a hair: 4.371139e-06 below the centre line.
        {90, 100, 100.0f, 0x1.255798p-18f},
        {180, 100, -0x1.255798p-17f, 100.0f},  // -8.742278e-06
        // An exact degree conversion would give y = 250.
        {120, 500, 0x1.b1034p+8f, 0x1.f40004p+7f},  // (433.0127, 250.00003)
    };
    for (const auto &c : cases) {
        const Vector2 v = PolarOffset(c.angle, c.radius);
        EXPECT_EQ(v.x, c.x) << c.angle;
        EXPECT_EQ(v.y, c.y) << c.angle;
    }
}

TEST(CheckPointsNear, OpenSquareInDouble) {
    const struct {
        float x1, y1, x2, y2, distance;
        bool near;
    } cases[] = {
        {0, 0, 14, 0, 14, false},  // exactly the distance apart along x
        {14, 0, 0, 0, 14, false},
        {0, 0, 0, -14, 14, false},  // ... or along y
        {0, 0, 13, 13, 14, true},   // about 18.4 apart: a square, not a circle
        {0, 0, 13, 14, 14, false},
        {0, 0, std::nextafter(14.0f, 0.0f), std::nextafter(-14.0f, 0.0f), 14, true},
        // The difference 14 - 2^-21 is exact in double; in float it would
        // round to 14 and fail.
        {14.0f - 0x1p-20f, 0, -0x1p-21f, 0, 14, true},
        {0, 0, 0, 0, 0, false},  // distance 0: never near, not even itself
        {5, 5, 5, 5, -1, false},
        {NaN, 0, 0, 0, 14, false},
        {0, NaN, 0, 0, 14, false},
        {0, 0, NaN, 0, 14, false},
        {0, 0, 0, NaN, 14, false},
        {0, 0, 0, 0, NaN, false},
        {1e30f, 0, 1e30f, 0, 14, true},
        {std::numeric_limits<float>::infinity(), 0, std::numeric_limits<float>::infinity(), 0,
         14, false},  // inf - inf is NaN
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckPointsNear(c.x1, c.y1, c.x2, c.y2, c.distance), c.near)
            << "(" << c.x1 << ", " << c.y1 << ") (" << c.x2 << ", " << c.y2 << ") "
            << c.distance;
}

}  // namespace

// Small helpers of the scene's inner loops, expanded in place.
//
// Their arithmetic is exact by contract: which steps run in double, which in
// float, and in what order. The build turns off floating-point contraction so
// no multiply-add is ever fused.
#ifndef ZEK_SCENE_HELPERS_H
#define ZEK_SCENE_HELPERS_H

#include "platform.h"

#include <cmath>

// Degrees to radians: single-precision pi over 180, as a double.
constexpr double DEG_TO_RAD = 0.017453293005625408;

// Linear map of value from [inStart, inEnd] onto [outStart, outEnd], not
// clamped. Every step is a float operation of its own: differences, quotient,
// product, then the sum.
inline float RemapRange(float value, float inStart, float inEnd, float outStart, float outEnd) {
    const float t = (value - inStart) / (inEnd - inStart);
    const float scaled = t * (outEnd - outStart);
    return scaled + outStart;
}

// Draws a width x height cell of a texture scaled and turned about its pivot,
// which lands on the whole pixel (x, y). The pivot is (width / 2, height / 2)
// in integer texels, so an odd size pivots half a texel off centre.
inline void DrawSpriteCell(Texture2D texture, int cellX, int cellY, int x, int y, int width,
                           int height, float rotation, float scale, Color tint) {
    const Rectangle source{float(cellX), float(cellY), float(width), float(height)};
    const Rectangle dest{float(x), float(y), float(width) * scale, float(height) * scale};
    const Vector2 origin{float(width / 2) * scale, float(height / 2) * scale};
    DrawTexturePro(texture, source, dest, origin, rotation, tint);
}

inline int IsOdd(int n) { return n & 1; }

inline Rectangle MakeRectangle(float x, float y, float width, float height) {
    return Rectangle{x, y, width, height};
}

// Offset of the point at `angle` degrees (0 = up, clockwise on screen) and
// `radius` from a centre. Sine, cosine and products in double, each result
// rounded to float once.
inline Vector2 PolarOffset(float angle, float radius) {
    const double a = double(angle) * DEG_TO_RAD;
    const double s = std::sin(a);
    const double c = std::cos(a);
    return Vector2{float(s * double(radius)), float(-c * double(radius))};
}

// True when the points lie less than `distance` apart along both axes (an
// open square, not a circle). Differences are exact in double; NaN is false.
inline bool CheckPointsNear(float x1, float y1, float x2, float y2, float distance) {
    const double d = double(distance);
    const double dx = std::fabs(double(x1) - double(x2));
    if (!(d > dx)) return false;
    const double dy = std::fabs(double(y1) - double(y2));
    return d > dy;
}

#endif

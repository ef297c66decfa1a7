// color_compare.h - colours in assertions: EXPECT_EQ compares all four
// channels exactly and a failure prints them as (r, g, b, a).
#ifndef ZEK_TEST_COLOR_COMPARE_H
#define ZEK_TEST_COLOR_COMPARE_H

#include "platform.h"

#include <ostream>

constexpr Color Rgba(int r, int g, int b, int a) {
    return Color{(unsigned char)r, (unsigned char)g, (unsigned char)b, (unsigned char)a};
}

inline bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
inline bool operator!=(Color a, Color b) { return !(a == b); }

inline void PrintTo(Color c, std::ostream *os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

#endif

// Colour helpers that need no GL.
#include "platform.h"

extern "C" Color Fade(Color color, float alpha) {
    // Clamp first, then truncate: 0.25 gives 63 (255 * 0.25 = 63.75).
    if (!(alpha > 0.0f)) alpha = 0.0f;  // also NaN
    else if (alpha > 1.0f) alpha = 1.0f;
    color.a = (unsigned char)(255.0f * alpha);
    return color;
}

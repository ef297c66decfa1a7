#include "scroller.h"

void DrawScrollerGlyph(int code, float x, float y, Color color) {
    (void)code; (void)x; (void)y; (void)color;
}

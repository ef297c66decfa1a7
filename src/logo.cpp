#include "logo.h"

Vector2 logoBlocks[MAX_LOGO_BLOCKS];
int logoBlockCount = 0;

void DrawLogoLetter(int code, float x, float y, float phase) {
    (void)code; (void)x; (void)y; (void)phase;
}

// The five animation phases and their per-frame advance.
//
// Every phase moves by its increment per 60 Hz frame times the frame factor
// (frame time / 0.0166666666666667), so the scene runs at one speed at any
// refresh rate. Each wraps by one subtraction, never a remainder: after a very
// long frame a phase can stay out of range for a pass or two.
#ifndef ZEK_PHASES_H
#define ZEK_PHASES_H

#include "star_field.h"

extern float spinAngle;                 // star sprite spin, degrees
extern float scrollOffset;              // scroller travel, pixels, wraps above 50000
extern float layerAngle[STAR_LAYERS];   // orbit turn of each star layer, degrees
extern float logoAngle;                 // logo wave phase, degrees
extern float waveAngle;                 // scroller wave phase, degrees

// Frame time in seconds to frame factor: 1 at a steady 60 Hz.
float FrameFactor(float frameTime);

// Advances all five phases by frame factor k, in their fixed order.
void AdvancePhases(float k);

#endif

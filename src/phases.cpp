// The per-frame advance of the animation phases.
#include "phases.h"

float spinAngle = 0.0f;
float scrollOffset = 0.0f;
float layerAngle[STAR_LAYERS] = {0.0f, 0.0f, 0.0f, 0.0f};
float logoAngle = 0.0f;
float waveAngle = 0.0f;

namespace {
// A decimal constant, not the double nearest to 1/60: the two differ in the
// last bits, and the frame factor is defined by this one.
constexpr double SIXTIETH = 0.0166666666666667;
constexpr double LAYER_RATE[STAR_LAYERS] = {0.03, 0.04, 0.05, 0.06};

// old + rate * F, summed in double and rounded to float once.
float Advance(float old, double rate, double f) { return float(double(old) + rate * f); }
}  // namespace

float FrameFactor(float frameTime) { return float(double(frameTime) / SIXTIETH); }

void AdvancePhases(float k) {
    const double f = double(k);

    spinAngle = Advance(spinAngle, 0.5, f);
    if (spinAngle >= 360.0f) spinAngle -= 360.0f;

    scrollOffset = Advance(scrollOffset, 8.0, f);
    if (scrollOffset > 50000.0f) scrollOffset -= 50000.0f;

    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        layerAngle[layer] = Advance(layerAngle[layer], LAYER_RATE[layer], f);
        if (layerAngle[layer] >= 360.0f) layerAngle[layer] -= 360.0f;
    }

    logoAngle = logoAngle + k;  // single precision, no widening
    if (logoAngle > 360.0f) logoAngle -= 360.0f;

    waveAngle = Advance(waveAngle, 4.0, f);
    if (waveAngle > 360.0f) waveAngle -= 360.0f;
}

// The recording marker (recording_marker.h). It borrows the batch for one
// flush of its own: the caller's state is saved first and put back after,
// so EndDrawing's next steps, and the next frame, see nothing of it.
#include "recording_marker.h"

#include "gfx_internal.h"
#include "pixel_font.h"

#include <cmath>

namespace platform {
namespace gfx {
namespace {

constexpr Color kDiscColour{190, 33, 55, 255};  // maroon
constexpr Color kTextColour{230, 41, 55, 255};  // red
constexpr double kBlinkSeconds = 0.5;

}  // namespace

bool RecordingMarkerShown(double secondsSinceStartUp) {
    if (!std::isfinite(secondsSinceStartUp)) return false;
    // fmod keeps the parity right where a conversion to an integer would
    // overflow; a negative odd count gives -1.
    return std::fmod(std::floor(secondsSinceStartUp / kBlinkSeconds), 2.0) != 0.0;
}

void DrawRecordingMarker(double secondsSinceStartUp) {
    if (!WindowReady() || !RecordingMarkerShown(secondsSinceStartUp)) return;
    const BatchState caller = SaveBatchState();
    const int height = WindowHeight();
    BindTarget(0, WindowWidth(), height);
    SetBatchShader(DefaultProgram(), DefaultMvpLocation());
    SetBatchBlend(BLEND_ALPHA);
    ::DrawRing(Vector2{30.0f, float(height - 20)}, 0.0f, 10.0f, 0.0f, 360.0f, 0, kDiscColour);
    DrawPixelText("GIF RECORDING", 50, height - 25, kTextColour);
    FlushBatch();
    RestoreBatchState(caller);
}

}  // namespace gfx
}  // namespace platform

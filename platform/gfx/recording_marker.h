// recording_marker.h - the blinking "GIF RECORDING" marker that EndDrawing
// draws over the window's bottom-left corner while a Ctrl+F12 recording runs.
//
// It goes on after the frame has been flushed and captured and before the
// swap, so the viewer sees it and the recording never holds it:
//
//     FlushBatch();
//     RunCaptures();                              // the GIF frame is taken here
//     if (GifRecording()) DrawRecordingMarker(ClockNow());
//     SDL_GL_SwapWindow(window);
#ifndef PLATFORM_GFX_RECORDING_MARKER_H
#define PLATFORM_GFX_RECORDING_MARKER_H

namespace platform {
namespace gfx {

// While floor(seconds / 0.5) is odd (every other half second): a maroon disc
// of radius 10 centred at (30, height - 20) and "GIF RECORDING" in red in the
// pixel font with its top-left at (50, height - 25), height being the
// scene's window height, drawn into the window whatever target is bound, with
// alpha blending and the default shader, and flushed. The caller's target,
// shader, blend mode and batch texture are as they were afterwards. In the
// other half seconds (and for a time that is not finite) it does nothing.
// Main thread, with the window's GL context current.
void DrawRecordingMarker(double secondsSinceStartUp);

// Whether the marker shows at this time.
bool RecordingMarkerShown(double secondsSinceStartUp);

}  // namespace gfx
}  // namespace platform

#endif

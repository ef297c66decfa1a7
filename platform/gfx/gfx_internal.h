// gfx_internal.h - what the window and drawing files of platform_gfx share
// (platform.h maps them).
//
// Everything here lives in platform::gfx and is only called on the thread
// that opened the window (the capture worker has capture_queue.h). Every API
// entry point checks WindowReady() first: without a window the library runs
// on and does nothing (platform.h, InitWindow).
#ifndef PLATFORM_GFX_INTERNAL_H
#define PLATFORM_GFX_INTERNAL_H

#include "platform.h"

#include <cstddef>

namespace platform {
namespace gfx {

struct FramePixels;
class CaptureQueue;

// ------------------------------------------------------------- window.cpp

bool WindowReady();          // window and GL context exist
bool InFrame();              // between BeginDrawing and EndDrawing
int WindowWidth();            // the scene's size, as InitWindow was given it
int WindowHeight();
// The GL framebuffer the window shows, in pixels: the scene's size, except
// while the window has been resized from outside.
int DrawableWidth();
int DrawableHeight();
// Whether no size event has come in since this frame began: only then is the
// buffer the frame drew into surely the size its viewport was set for. (An
// outside resize lands on the X server whenever it likes; the driver may take
// the new size for this frame's buffer before SDL has told us.) Pumps SDL's
// events, which stay queued for the next poll.
bool FrameSizeSteady();

// ------------------------------------------------------ video_driver.cpp

// Starts SDL video with a driver that can show a window, or the one the
// user named; false with an ERROR saying why.
bool StartVideo();

// ------------------------------------------------------- exit_status.cpp

// After InitWindow: whether it failed to open a window. Once it has, the
// process ends with exit status 1 after the program's own exit handlers,
// unless a later InitWindow succeeds.
void SetWindowFailed(bool windowFailed);

// ------------------------------------------------------ stop_signals.cpp

// At InitWindow: a hang-up (SIGHUP) is caught and a broken pipe (SIGPIPE)
// ignored, each only if it still has its default action.
void InstallStopSignals();
bool HangUpSeen();           // a SIGHUP has come since then

// -------------------------------------------------------- frame_clock.cpp

void StartClock();           // at InitWindow: time 0, no frame measured yet
double ClockNow();           // seconds since StartClock
void MarkFrameBegin();       // BeginDrawing
void MarkFrameEnd();         // EndDrawing, after the swap
float LastFrameTime();

// ----------------------------------------------------------- gl_batch.cpp

// One vertex of the batch: 24 bytes, colour as normalised bytes.
struct Vertex {
    float x, y, z;
    float u, v;
    unsigned char r, g, b, a;
};

bool InitBatch();            // allocates the buffers once
void ShutdownBatch();
// The state the next vertices are drawn with. Setting it draws nothing: the
// batch flushes when a quad arrives under a state other than the pending one.
void SetBatchTexture(unsigned int texture);
void SetBatchBlend(int mode);
void SetBatchShader(unsigned int program, int mvpLocation);
bool BatchUses(unsigned int texture, unsigned int program);  // pending or wanted
// Room for one quad (4 vertices: corners in order, a triangle repeats its
// last corner), under the wanted state. nullptr when there is no window.
Vertex *PushQuad();
void FlushBatch();
// Flushes, then draws into `framebuffer` (0 = window) with a w x h viewport
// and the top-left, y-down projection; in the window the viewport's top-left
// is the drawable's, whatever its size. Nothing happens if it is already bound.
void BindTarget(unsigned int framebuffer, int width, int height);
unsigned int CurrentTarget();
// The state the next vertices would be drawn with, and the target they would
// be drawn into, so that a step drawing under its own (the recording marker)
// can put the caller's back as it was.
struct BatchState {
    unsigned int texture, program;
    int blend, mvpLocation;
    unsigned int target;            // as last bound; restoring rebinds none if none was
    int targetWidth, targetHeight;
};
BatchState SaveBatchState();
void RestoreBatchState(const BatchState &state);  // flushes if the target changes
void FinishFrameStats();     // EndDrawing: this frame's draws become "the last frame"

// Main-thread CPU time spent inside the GL driver and the buffer swap, so a
// benchmark can tell the program's own work from the driver's. A scope that
// calls into GL holds one of these.
class DriverTime {
public:
    DriverTime();
    ~DriverTime();
    DriverTime(const DriverTime &) = delete;
    DriverTime &operator=(const DriverTime &) = delete;

private:
    double start_;
};

// ----------------------------------------------------------- gl_errors.cpp

const char *GlErrorName(unsigned int error);
// Reads and clears every pending GL error; the first one, or GL_NO_ERROR.
unsigned int TakeGlErrors();
// At the start of a step: clears (and reports) errors raised elsewhere.
void ClearForeignGlErrors(const char *step);
// At the end of a step that runs every frame: takes its errors, with one
// WARNING for the first failure (`warned` remembers it). True if none.
bool GlStepSucceeded(const char *step, bool &warned);

// ------------------------------------------------------------ texture.cpp

bool InitDefaultTexture();
void ShutdownDefaultTexture();
unsigned int DefaultTexture();

// ------------------------------------------------------------- shader.cpp

bool InitDefaultShader();
void ShutdownDefaultShader();
unsigned int DefaultProgram();
int DefaultMvpLocation();

// ------------------------------------------------------------ capture.cpp
//
// The drawing thread's part of the captures: the requests, the reads, and
// handing each frame to the capture worker (capture_queue.h), which makes
// the files on a thread of its own.

void RequestScreenshot();        // F12 seen: one screenshot per press
void RequestRecordingToggle();   // Ctrl+F12 seen: served one a frame
void RunCaptures();              // EndDrawing: after the flush, before the swap
bool CapturePending();           // RunCaptures will read this frame
// WindowShouldClose, once a close has been asked for: whether it waits one
// frame more for captures asked for but not yet taken. Not for ever: after
// a few frames what is still owed is logged as not saved. `framesDone`
// counts the frames finished.
bool CloseWaitsForCaptures(unsigned long long framesDone);
// CloseWindow (and the exit, without one): logs what was asked for but
// never taken, stops a recording, and returns once every capture in hand is
// complete on disk, the worker thread ended.
void FinishCaptures();
// The part of the scene the window shows: the scene's size, cut to the
// drawable's while the window is resized from outside.
void ShownSize(int &width, int &height);
// Flushes and reads the part of the frame being drawn that the window shows
// (its size in `width` and `height`) as RGBA, top row first. `rgba` holds the
// whole scene, WindowWidth() * WindowHeight() * 4 bytes, in rows of the
// scene's width; pixels the window does not show are left as they were.
// False outside BeginDrawing/EndDrawing.
bool ReadWindow(unsigned char *rgba, int &width, int &height);
// The same for a capture, into a buffer of SceneBytes() from the worker,
// rows as GL gives them (bottom row first, see FramePixels); the read counts
// in GetCaptureStats.
bool ReadFrame(FramePixels &frame);
std::size_t SceneBytes();
void NoteFrameDropped();         // a recording frame not taken: no free buffer
// The library's capture worker. Its first use registers the exit handler
// that finishes every capture of a program that never calls CloseWindow.
CaptureQueue &CaptureWorker();

// ------------------------------------------------------- gif_recorder.cpp

bool GifRecording();         // started, and not ended by a failed write
void StartGifRecording();
void StopGifRecording();
void CaptureGifFrame();      // the frame just drawn, if enough time has passed

}  // namespace gfx
}  // namespace platform

#endif

// platform_stats.h - what the platform can tell about its own work.
//
// Not part of the scene's API: benchmarks and tests include this next to
// platform.h to count GL draw calls, to read back pixels and to see how much
// sound the mixer has played.
//
//     EndDrawing();
//     unsigned int draws = GetFrameDrawCalls();   // the frame just finished
//
//     BeginDrawing();
//     ... draw ...
//     ReadScreenPixels(rgba);                     // flushes, reads what is drawn so far
//     EndDrawing();
//
// The test clock: a test that links platform_gfx_fakeclock (platform_gfx
// built with PLATFORM_FAKE_CLOCK; the demo never links it) can inject
// hitches. With PLATFORM_FAKE_SPIKE_EVERY=N and PLATFORM_FAKE_SPIKE_FACTOR=F
// in the environment at InitWindow (N and F above 0), every Nth measured
// frame time becomes F sixtieths of a second, so a program is shown a frame
// factor of F without stalling a real machine. Only GetFrameTime is faked;
// GetTime keeps the real clock. InitWindow logs a line when it is on.
#ifndef PLATFORM_STATS_H
#define PLATFORM_STATS_H

#include "platform.h"

#ifdef __cplusplus
extern "C" {
#endif

// GL draw calls (glDrawElements / glDrawArrays) issued between the ends of
// the two last EndDrawing calls, render texture passes included.
unsigned int GetFrameDrawCalls(void);
// Every draw call since the program started.
unsigned long long GetTotalDrawCalls(void);

// Main-thread CPU seconds spent inside the GL driver (batch uploads and
// draws, clears, target changes) and the buffer swap, since the start.
double GetDriverCpuSeconds(void);

// A hook that a benchmark or test may define: the library calls it at the
// end of every EndDrawing (after the swap, timing and event polling) with the
// number of frames finished so far; returning true asks the window to close,
// as its close button would. Weak: the demo itself defines none.
bool PlatformOnFrameEnd(unsigned long long frame) __attribute__((weak));

// A hook that a test may define to act on a capture file (screenshotNNN.png,
// screenrecNNN.gif) as another user of the folder could: called with the
// file's name just after the library created it, before anything is
// written (CAPTURE_FILE_CREATED), and after a failed write, just before the
// library checks whether the name still is its file and removes it
// (CAPTURE_FILE_REMOVING). It is called on the library's capture worker
// thread, not the thread that draws. Weak: the demo itself defines none.
enum CaptureFileMoment { CAPTURE_FILE_CREATED = 0, CAPTURE_FILE_REMOVING = 1 };
void PlatformOnCaptureFile(const char *fileName, int moment) __attribute__((weak));

// A hook that a test may define to hold the capture worker: called on the
// worker thread before each piece of work it takes up. A hook that blocks
// makes the worker as slow as the test likes, while frames go on being drawn.
// Weak: the demo itself defines none.
enum CaptureWork {
    CAPTURE_WORK_SCREENSHOT = 0,        // the files of one frame's screenshots
    CAPTURE_WORK_RECORDING_START = 1,   // creating a recording's file
    CAPTURE_WORK_RECORDING_FRAME = 2,   // one frame of a recording
    CAPTURE_WORK_RECORDING_STOP = 3     // a recording's last frame and trailer
};
void PlatformOnCaptureWork(int work) __attribute__((weak));

// Returns once the capture worker has done everything handed to it so far:
// its files complete on disk, their log lines written.
void WaitForCaptures(void);

// What the captures have cost the drawing thread, and what they put off,
// since the program started.
typedef struct CaptureStats {
    unsigned long long reads;          // frames read back for captures
    double readSeconds;                // drawing-thread time in those reads, flush included
    double slowestReadSeconds;
    unsigned long long framesDropped;  // recording frames not taken: every buffer was in flight
    unsigned long long screenshotsPutOff;  // frames that left F12 presses to a later one
                                           // (the memory bound was reached)
} CaptureStats;
CaptureStats GetCaptureStats(void);

// The window's pixels as RGBA, top row first; rgba holds width * height * 4
// bytes. Only between BeginDrawing and EndDrawing: flushes pending drawing
// and reads the frame being drawn. False outside a frame (after the swap the
// shown frame can no longer be read back) or without a window. While the
// window is resized from outside only the part of the picture it shows is
// read; the rest of `rgba` is left as it was.
bool ReadScreenPixels(unsigned char *rgba);

// The colour texture of a render texture as RGBA, rows as GL stores them:
// row 0 is texture coordinate t = 0, which holds the BOTTOM of what was drawn
// (scene y = height - 1), exactly as a window's framebuffer would. Flushes
// pending drawing first. False for id 0 or without a window.
bool ReadRenderTexturePixels(RenderTexture2D target, unsigned char *rgba);

// Frames (at the mixer's 44.1 kHz) that the audio thread has taken from
// music streams since the program started, all streams added up.
unsigned long long GetMixedAudioFrames(void);

// Decodes the next `count` frames of a music stream straight into `frames`
// (interleaved stereo float at 44.1 kHz: exactly what its buffers would be
// given), looping if music.looping is set, without a device. Starts where the
// decoder stands: the first sample after LoadMusicStream. Returns the frames
// made, fewer only at the end of a track that does not loop; 0 for a stream
// that failed to load. Not for a stream that is playing.
int ReadMusicStreamFrames(Music music, float *frames, int count);

// The log writes only the first lines of a kind that keeps recurring (then a
// count every few seconds). This forgets every kind seen so far, so that a
// test looking for a line sees it even if earlier tests in the same process
// logged it many times.
void ResetLogRepeats(void);

#ifdef __cplusplus
}
#endif

#endif

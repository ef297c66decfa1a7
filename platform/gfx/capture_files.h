// capture_files.h - the capture files themselves, written on the capture
// worker (capture_queue.h): how a file is created and removed in a folder
// others may write to, screenshots as PNG, recordings as GIF. No GL, no SDL.
//
// The working directory may be shared with other users. A numbered file is
// created with O_EXCL, so an existing file is never overwritten, not even one
// that appears between the check and the write, and a link planted under the
// name is not followed. The bytes go through the descriptor that created the
// file, never by reopening the name, which could have been swapped meanwhile.
// After a failed write the file is removed only if the name still refers to
// the file we created (RemoveCreatedFile).
#ifndef PLATFORM_CAPTURE_FILES_H
#define PLATFORM_CAPTURE_FILES_H

#include "capture_queue.h"

#include <cstddef>

namespace platform {
namespace gfx {

// ---------------------------------------------------------- capture_files.cpp

// Creates the first of pattern(000), pattern(001), ... that does not exist
// yet (never opening an existing file). Returns the open descriptor, or -1
// with the reason in `why`.
int CreateNextFreeFile(const char *pattern, char *name, std::size_t nameSize, char *why,
                       std::size_t whySize);
// After a failed write: removes `name` only if it still is the file open on
// `fd` (the one CreateNextFreeFile made), never a file put in its place.
// True if it was removed.
bool RemoveCreatedFile(const char *name, int fd);
// Whether what was written through `fd` has reached the file system.
bool Flushed(int fd, char *why, std::size_t whySize);
// Tells a test's PlatformOnCaptureFile hook, if any (platform_stats.h).
void NoteCaptureFile(const char *name, int moment);

// -------------------------------------------------------- screenshot_file.cpp

// The frame as an opaque PNG: under the next free number (screenshotNNN.png),
// or under the caller's name, replacing that file. Each logs its outcome.
void WriteNumberedScreenshot(const FramePixels &frame);
void WriteScreenshotAs(const FramePixels &frame, const char *name);

// --------------------------------------------------------------- gif_file.cpp

// A capture interval: a recording takes at most 25 frames a second.
constexpr double kGifFrameInterval = 0.040;

// One recording, screenrecNNN.gif. Frames go to the file as they come, so a
// long recording costs disk, not memory: it holds the palette indices of the
// one frame waiting for its display time. Each frame is written once the
// next comes, with the time between the two as its delay, in centiseconds
// counted from the first frame so that rounding never drifts: the delays add
// up to the time from the first frame to the stop, rounded.
class GifFile {
public:
    GifFile();
    ~GifFile();  // an open recording is stopped as at its last frame's time
    GifFile(const GifFile &) = delete;
    GifFile &operator=(const GifFile &) = delete;

    // Creates the file and writes its header; false (logged) if it could not.
    bool Start(int width, int height);
    // A frame of the recording's size, shown from `seconds` on. False if the
    // recording has ended by a failed write (logged, the file removed).
    bool AddFrame(const FramePixels &frame, double seconds);
    // Writes the last frame, shown until `seconds` (at least one capture
    // interval), and the trailer.
    void Stop(double seconds);
    bool Open() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace gfx
}  // namespace platform

#endif

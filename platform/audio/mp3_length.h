// mp3_length.h - how long an MP3 really is: OpenMp3 (mp3_decoder.cpp) asks
// once, on the main thread, when it opens a file.
//
// A LAME/Info (or Xing) tag gives the exact gapless length; without one
// libmpg123 estimates it from the file size, and a scan of the frame headers
// (no decoding) makes it exact. A file cut short keeps a tag that promises
// the whole length, while decoding stops where its data ends: when the file
// holds fewer bytes than the tag counts, the frames are walked to where they
// end. Either walk reads the whole file, so neither runs on a file of more
// than kMp3LengthScanBytes (a hostile one may be huge): its length stays an
// estimate.
//
//     Mp3Length length;
//     if (!WorkOutMp3Length(handle, file, fileSize, length)) ...  // cannot go on
//     length.frames    // what decoding gives, at the first part's rate
#ifndef PLATFORM_AUDIO_MP3_LENGTH_H
#define PLATFORM_AUDIO_MP3_LENGTH_H

#include <mpg123.h>

namespace platform {
namespace audio {

// About 20 ms to walk from the page cache.
constexpr long long kMp3LengthScanBytes = 16LL << 20;

struct Mp3Length {
    long long frames = 0;    // encoder delay and padding cut; 0: no audio
    long long promised = 0;  // the tag's length, when the data ends before it
    bool estimated = false;  // `frames` is an estimate, not a count
};

// `handle` has just been opened on `file` (`fileSize` bytes) and told its
// format. Afterwards it stands at the start as that open left it; false if
// reopening it after a walk failed.
bool WorkOutMp3Length(mpg123_handle *handle, int file, long long fileSize, Mp3Length &length);

}  // namespace audio
}  // namespace platform

#endif  // PLATFORM_AUDIO_MP3_LENGTH_H

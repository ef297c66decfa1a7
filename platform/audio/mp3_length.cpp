// How long an MP3 really is (mp3_length.h says when each way is taken).
//
// libmpg123 reads the tag's frame count but keeps its byte count to itself,
// and calls its length accurate without a tag too, when it is only worked out
// from the file size; so the tag is read here. It sits in the frame just
// before the first audio frame, where libmpg123 stands once it knows the
// format. A file that holds fewer bytes than the tag counts is walked frame
// by frame (headers and bodies read, nothing decoded); libmpg123 then tells
// how many gapless samples come before the frame past the last whole one,
// which is exactly what decoding gives. The walk moves the decoder on, so the file is opened
// afresh after it, as a loop over a joined file does.
#include "mp3_length.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {
namespace audio {

namespace {

unsigned long BigEndian32(const unsigned char *p) {
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

// Bytes from the start of a layer III frame to a tag in it: the header, its
// CRC if any, and the side information. 0 if `frame` is no such header.
int TagOffset(const unsigned char *frame) {
    if (frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0 || ((frame[1] >> 1) & 3) != 1) return 0;
    const bool mpeg1 = ((frame[1] >> 3) & 3) == 3;
    const bool mono = (frame[3] >> 6) == 3;
    const bool crc = (frame[1] & 1) == 0;
    return 4 + (crc ? 2 : 0) + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
}

// What an Info/Xing tag holds that libmpg123 does not tell.
struct InfoTag {
    bool frames = false;    // it counts the frames (libmpg123 takes the length from it)
    long long bytes = 0;    // the stream's size it gives; 0 if none
    long long start = 0;    // of its frame, in the file
};

InfoTag ReadInfoTag(int file, long long audioStart) {
    InfoTag tag;
    // The tag's frame is at most 1441 bytes; libmpg123 may have read one
    // audio frame past it.
    unsigned char window[4096];
    const long long from = std::max(0LL, audioStart - (long long)sizeof window);
    const ssize_t got = pread(file, window, std::size_t(audioStart - from), off_t(from));
    // Name, flags, frame count and byte count: 16 bytes.
    for (ssize_t at = got - 16; at >= 13; --at) {
        if (std::memcmp(window + at, "Xing", 4) != 0 && std::memcmp(window + at, "Info", 4) != 0) continue;
        for (int offset : {13, 15, 21, 23, 36, 38}) {
            if (offset > at || TagOffset(window + at - offset) != offset) continue;
            const unsigned long flags = BigEndian32(window + at + 4);
            tag.frames = (flags & 1) != 0;
            if (flags & 2) tag.bytes = (long long)BigEndian32(window + at + (tag.frames ? 12 : 8));
            tag.start = from + at - offset;
            return tag;
        }
    }
    return tag;
}

// Gapless samples up to where the frames end; -1 if libmpg123 cannot say.
long long SamplesToTheEnd(mpg123_handle *handle) {
    int result = MPG123_OK;
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT) result = mpg123_framebyframe_next(handle);
    if (mpg123_seek_frame(handle, mpg123_tellframe(handle), SEEK_SET) < 0) return -1;
    return (long long)mpg123_tell(handle);
}

bool Reopen(mpg123_handle *handle, int file) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    return lseek(file, 0, SEEK_SET) == 0 && mpg123_open_fd(handle, file) == MPG123_OK &&
           mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK;
}

}  // namespace

bool WorkOutMp3Length(mpg123_handle *handle, int file, long long fileSize, Mp3Length &length) {
    length = Mp3Length{};
    long long frames = (long long)mpg123_length(handle);
    long accurate = 0;
    double unused = 0.0;
    if (mpg123_getstate(handle, MPG123_ACCURATE, &accurate, &unused) != MPG123_OK) accurate = 0;
    const InfoTag tag = ReadInfoTag(file, (long long)mpg123_framepos(handle));
    if (frames <= 0 || !accurate || !tag.frames) {
        // libmpg123 went by the file size: count the frames if that is cheap.
        const bool counted = fileSize <= kMp3LengthScanBytes && mpg123_scan(handle) == MPG123_OK;
        if (counted) frames = (long long)mpg123_length(handle);
        length.frames = std::max(frames, 0LL);
        length.estimated = !counted;
        return true;
    }

    length.frames = frames;
    if (tag.bytes <= 0 || fileSize - tag.start >= tag.bytes) return true;  // all there

    long long real = -1;
    if (fileSize <= kMp3LengthScanBytes) {
        real = SamplesToTheEnd(handle);
        if (!Reopen(handle, file)) return false;
    }
    if (real >= frames) return true;  // every promised sample is there
    length.promised = frames;
    if (real >= 0) {
        length.frames = real;
    } else {
        // As much of the promise as there are bytes for.
        length.frames = (long long)(double(frames) * double(fileSize - tag.start) / double(tag.bytes));
        length.estimated = true;
    }
    return true;
}

}  // namespace audio
}  // namespace platform

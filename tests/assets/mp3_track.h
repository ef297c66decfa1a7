// Decoding a whole MP3 with libmpg123 (gapless, as the demo's player plays
// it) into float samples, for the soundtrack tests.
#ifndef ZEK_TEST_MP3_TRACK_H
#define ZEK_TEST_MP3_TRACK_H

#include <string>
#include <vector>

struct DecodedTrack {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, full scale = 1
    std::string error;           // why decoding failed, or empty

    long frames() const { return channels ? long(samples.size()) / channels : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0.0; }
};

// Gapless decode: the encoder's delay and padding (from LAME's Info tag) are
// cut, so the frames are exactly the encoded input's.
DecodedTrack DecodeMp3(const std::string &path);

#endif

// Writing 16-bit PCM WAV files: the canonical 44-byte RIFF/WAVE header, then
// the samples, little-endian.
#ifndef ZEK_TOOLS_MUSIC_WAV_H
#define ZEK_TOOLS_MUSIC_WAV_H

#include <cstdint>
#include <string>
#include <vector>

// Interleaved samples, `channels` per frame. False with a reason on failure.
bool WriteWav(const std::string &path, const std::vector<std::int16_t> &samples, int channels,
              int sampleRate, std::string &error);

#endif

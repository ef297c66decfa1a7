// wav_files.h - 16-bit PCM WAV files, the input and output of the `lame`
// encoder that the audio tests make their MP3 tracks with.
#ifndef ZEK_TEST_WAV_FILES_H
#define ZEK_TEST_WAV_FILES_H

#include <cstdint>
#include <string>
#include <vector>

// `samples` interleaved, `channels` per frame. False if it cannot be written.
bool WriteWav16(const std::string &path, int sampleRate, int channels,
                const std::vector<std::int16_t> &samples);

// The samples of a 16-bit PCM WAV as floats (full scale = 1), interleaved,
// with its channel count; empty if the file is anything else.
std::vector<float> ReadWav16(const std::string &path, int &channels);

#endif

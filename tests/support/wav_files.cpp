// See wav_files.h.
#include "wav_files.h"

#include <cstdio>
#include <cstring>

namespace {

// Low byte first, as RIFF is little-endian: 0x1234 is written as 34 12.
void Put16(std::FILE *f, unsigned v) {
    std::fputc(int(v & 0xff), f);
    std::fputc(int((v >> 8) & 0xff), f);
}
// Low half then high half, so all four bytes go least significant first.
void Put32(std::FILE *f, unsigned v) {
    Put16(f, v & 0xffff);
    Put16(f, v >> 16);
}

}  // namespace

bool WriteWav16(const std::string &path, int sampleRate, int channels,
                const std::vector<std::int16_t> &samples) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const unsigned dataBytes = unsigned(samples.size()) * 2u;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data header, which makes 36, plus the samples.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, unsigned(channels));
    Put32(f, unsigned(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400, and 271 gives a frame of 4
    // bytes.
    Put32(f, unsigned(sampleRate * channels * 2));
    Put16(f, unsigned(channels * 2));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    // Masking keeps the two's-complement bits: -1 is written as ff ff.
    for (std::int16_t v : samples) Put16(f, unsigned(v) & 0xffffu);
    return std::fclose(f) == 0;
}

// Walks the chunks after the 12-byte header: fmt gives the channels and bits, data is read and
// ends the walk, any other chunk is skipped.
std::vector<float> ReadWav16(const std::string &path, int &channels) {
    std::vector<float> samples;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return samples;
    unsigned char header[12];
    int bits = 0;
    channels = 0;
    if (std::fread(header, 1, 12, f) == 12 && std::memcmp(header, "RIFF", 4) == 0) {
        unsigned char chunk[8];
        while (std::fread(chunk, 1, 8, f) == 8) {
            const unsigned size = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | unsigned(chunk[7]) << 24;
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                std::vector<unsigned char> fmt(size);
                if (size < 16 || std::fread(fmt.data(), 1, size, f) != size) break;
                channels = fmt[2] | fmt[3] << 8;
                bits = fmt[14] | fmt[15] << 8;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // A data chunk before any fmt chunk, or one not 16-bit, leaves the result empty.
                if (bits != 16 || channels < 1) break;
                std::vector<std::int16_t> pcm(size / 2);
                // Shrinks to what was read, so a cut-off file yields only its whole samples.
                pcm.resize(std::fread(pcm.data(), 2, pcm.size(), f));
                // -32768 maps to exactly -1 and 32767 to just under 1.
                for (std::int16_t v : pcm) samples.push_back(float(v) / 32768.0f);
                break;
            } else if (std::fseek(f, long(size + (size & 1)), SEEK_CUR) != 0) {
                break;
            }
        }
    }
    std::fclose(f);
    return samples;
}

// The whole file is built in memory and written with one fwrite (wav.h gives
// the format).
#include "wav.h"

#include <cstdio>

namespace {

void Put16(std::vector<unsigned char> &out, unsigned value) {
    // The low byte comes first, which is little-endian.
    out.push_back((unsigned char)(value & 0xff));
    out.push_back((unsigned char)((value >> 8) & 0xff));
}

void Put32(std::vector<unsigned char> &out, unsigned long value) {
    // The low 16 bits come first, so all four bytes are little-endian.
    Put16(out, unsigned(value & 0xffff));
    Put16(out, unsigned((value >> 16) & 0xffff));
}

void PutTag(std::vector<unsigned char> &out, const char *tag) {
    // Exactly four characters are copied, with no terminator.
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)tag[i]);
}

}  // namespace

bool WriteWav(const std::string &path, const std::vector<std::int16_t> &samples, int channels,
              int sampleRate, std::string &error) {
    // Each int16 sample takes two bytes.
    const unsigned long dataBytes = samples.size() * 2;
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size is the file length minus 8: the 44-byte header less 8 is 36, plus the data.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    // 16 is the length of the PCM fmt chunk's body.
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, unsigned(channels));
    Put32(bytes, static_cast<unsigned long>(sampleRate));
    // The byte rate is rate × channels × 2 bytes. For stereo at 44100 Hz it is 176400, and the
    // block align is 4.
    Put32(bytes, static_cast<unsigned long>(sampleRate) * channels * 2);
    Put16(bytes, unsigned(channels * 2));
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    // Casting through uint16_t keeps the two's-complement bit pattern; for example, -1 is written
    // as 0xffff.
    for (std::int16_t s : samples) Put16(bytes, unsigned(std::uint16_t(s)));

    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even when the write came up short, so the file is closed either way. Both
    // failures give the same message.
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

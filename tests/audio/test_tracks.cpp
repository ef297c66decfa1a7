// Test tracks: sine WAVs encoded to MP3 by `lame`, in a scratch folder.
#include "test_tracks.h"

#include "signal_analysis.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

const TrackRecipe kStereoTrack = {"stereo44k", 44100, 2, {440.0, 660.0}, 0.5, 22050, "-b 192"};
const TrackRecipe kMonoTrack32k = {"mono32k", 32000, 1, {440.0, 0.0}, 0.5, 16000, "-b 192"};
const TrackRecipe kStereoTrackVbr = {"stereo44k-vbr", 44100, 2, {440.0, 660.0}, 0.5, 22050, "-V 2"};
const TrackRecipe kMonoPart22k = {"mono22k-part", 22050, 1, {300.0, 0.0}, 0.5, 8820, "-b 96"};
const TrackRecipe kStereoPart44k = {"stereo44k-part", 44100, 2, {500.0, 700.0}, 0.5, 26460, "-b 192 -t"};

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zek-audio-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path_ = name.data();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

ScratchFolder &Scratch() {
    static ScratchFolder folder;
    return folder;
}

void Put16(std::FILE *f, unsigned v) {
    std::fputc(int(v & 0xff), f);
    std::fputc(int((v >> 8) & 0xff), f);
}
void Put32(std::FILE *f, unsigned v) {
    Put16(f, v & 0xffff);
    Put16(f, v >> 16);
}

bool WriteWav(const std::string &path, const TrackRecipe &recipe) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const unsigned dataBytes = unsigned(recipe.frames) * unsigned(recipe.channels) * 2u;
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, unsigned(recipe.channels));
    Put32(f, unsigned(recipe.sampleRate));
    Put32(f, unsigned(recipe.sampleRate * recipe.channels * 2));
    Put16(f, unsigned(recipe.channels * 2));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    const double twoPi = 2.0 * std::acos(-1.0);
    for (int n = 0; n < recipe.frames; ++n) {
        for (int c = 0; c < recipe.channels; ++c) {
            const double x = recipe.amplitude * std::sin(twoPi * recipe.frequency[c] * n / recipe.sampleRate);
            Put16(f, unsigned(std::int16_t(std::lround(x * 32767.0))) & 0xffffu);
        }
    }
    return std::fclose(f) == 0;
}

// Samples of a 16-bit PCM WAV as floats (empty if it is anything else).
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
                if (bits != 16 || channels < 1) break;
                std::vector<std::int16_t> pcm(size / 2);
                pcm.resize(std::fread(pcm.data(), 2, pcm.size(), f));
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

}  // namespace

void PrintTo(const TrackRecipe *recipe, std::ostream *os) { *os << (recipe ? recipe->name : "(none)"); }

std::string ScratchPath(const std::string &name) { return Scratch().path() + "/" + name; }

long long FileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

const Track &MakeTrack(const TrackRecipe &recipe) {
    static std::map<std::string, Track> made;
    auto found = made.find(recipe.name);
    if (found != made.end()) return found->second;
    static const Track failed{};

    if (Scratch().path().empty()) {
        ADD_FAILURE() << "no scratch folder";
        return failed;
    }
    const std::string wav = ScratchPath(std::string(recipe.name) + ".wav");
    const std::string mp3 = ScratchPath(std::string(recipe.name) + ".mp3");
    const std::string decoded = ScratchPath(std::string(recipe.name) + ".decoded.wav");
    if (!WriteWav(wav, recipe)) {
        ADD_FAILURE() << "cannot write " << wav;
        return failed;
    }
    const std::string encode = std::string("lame --quiet ") + recipe.lameOptions + " '" + wav + "' '" + mp3 + "'";
    const std::string decode = "lame --quiet --decode '" + mp3 + "' '" + decoded + "'";
    if (std::system(encode.c_str()) != 0 || FileSize(mp3) <= 0 || std::system(decode.c_str()) != 0) {
        ADD_FAILURE() << "`" << encode << "` failed: the tests need the Debian package lame";
        return failed;
    }
    int channels = 0;
    const std::vector<float> samples = ReadWav16(decoded, channels);
    if (channels != recipe.channels || samples.empty()) {
        ADD_FAILURE() << "cannot read back " << decoded;
        return failed;
    }
    Track track{mp3, {0.0, 0.0}};
    // The middle half: clear of the encoder's onset and fade.
    const std::size_t frames = samples.size() / std::size_t(channels);
    for (int c = 0; c < channels; ++c)
        track.amplitude[c] = std::sqrt(2.0) * Rms(ChannelOf(samples, channels, c, frames / 4, 3 * frames / 4));
    if (channels == 1) track.amplitude[1] = track.amplitude[0];
    return made[recipe.name] = track;
}

std::string JoinTracks(const std::string &name, const std::vector<const TrackRecipe *> &parts) {
    static std::map<std::string, std::string> made;
    auto found = made.find(name);
    if (found != made.end()) return found->second;

    const std::string joined = ScratchPath(name + ".mp3");
    std::FILE *out = std::fopen(joined.c_str(), "wb");
    bool written = out != nullptr;
    for (const TrackRecipe *part : parts) {
        const Track &track = MakeTrack(*part);
        std::FILE *in = track.file.empty() ? nullptr : std::fopen(track.file.c_str(), "rb");
        written = written && in;
        char block[4096];
        for (std::size_t n; written && (n = std::fread(block, 1, sizeof block, in)) > 0;)
            written = std::fwrite(block, 1, n, out) == n;
        if (in) std::fclose(in);
    }
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        ADD_FAILURE() << "cannot join the parts into " << joined;
        return "";
    }
    return made[name] = joined;
}

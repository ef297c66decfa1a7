// Test tracks: sine WAVs encoded to MP3 by `lame`, in a scratch folder.
#include "test_tracks.h"

#include "files.h"
#include "process.h"
#include "scratch_dir.h"
#include "signal_analysis.h"
#include "wav_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

// The frame counts are the sample rate times the length in seconds: 44100 × 0.5 = 22050 here, and
// for the two parts 22050 × 0.4 = 8820 and 44100 × 0.6 = 26460. The option string is later split
// on spaces into separate lame arguments.
const TrackRecipe kStereoTrack = {"stereo44k", 44100, 2, {440.0, 660.0}, 0.5, 22050, "-b 192"};
// Mono recipes leave the second frequency at zero; WriteWav never reads it because its inner loop
// runs over `channels` only.
const TrackRecipe kMonoTrack32k = {"mono32k", 32000, 1, {440.0, 0.0}, 0.5, 16000, "-b 192"};
const TrackRecipe kStereoTrackVbr = {"stereo44k-vbr", 44100, 2, {440.0, 660.0}, 0.5, 22050, "-V 2"};
const TrackRecipe kMonoPart22k = {"mono22k-part", 22050, 1, {300.0, 0.0}, 0.5, 8820, "-b 96"};
const TrackRecipe kStereoPart44k = {"stereo44k-part", 44100, 2, {500.0, 700.0}, 0.5, 26460, "-b 192 -t"};

namespace {

// A function-local static, so the folder is made on first use by any helper and lives until the
// program exits; every file of the run goes into this one folder.
ScratchDir &Scratch() {
    static ScratchDir folder("audio");
    return folder;
}

// True only if the file opened, every byte was written and the close reported no error; a failed
// close makes the result false even after a full write. An empty `bytes` writes an empty file.
bool WriteBytes(const std::string &path, const std::string &bytes) {
    std::FILE *out = std::fopen(path.c_str(), "wb");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out && std::fclose(out) != 0) written = false;
    return written;
}

// The 32-bit big-endian field `at` bytes into `bytes`.
void PutBigEndian32(std::string &bytes, std::size_t at, std::uint32_t value) {
    // Byte i takes bits 31-8i down to 24-8i, most significant first, so 0x12345678 is stored as 12
    // 34 56 78. The caller must make sure at+3 lies inside `bytes`.
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (24 - 8 * i));
}
// Each byte is cast to uint8_t before it is or-ed in, so a char with its top bit set is not
// sign-extended into the higher bits.
std::uint32_t BigEndian32(const std::string &bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// Samples are interleaved frame by frame, channel 0 first, the layout a 16-bit WAV expects.
bool WriteWav(const std::string &path, const TrackRecipe &recipe) {
    std::vector<std::int16_t> samples;
    const double twoPi = 2.0 * std::acos(-1.0);
    for (int n = 0; n < recipe.frames; ++n) {
        for (int c = 0; c < recipe.channels; ++c) {
            // Sample n of channel c is amplitude·sin(2π·f·n/rate); 440 Hz at 44100 Hz over 22050
            // frames is exactly 220 cycles, so the last sample leads smoothly into the first.
            const double x = recipe.amplitude * std::sin(twoPi * recipe.frequency[c] * n / recipe.sampleRate);
            // Scaled by 32767 so that an amplitude of 1 still fits in int16; an amplitude of 0.5
            // peaks at about 16384.
            samples.push_back(std::int16_t(std::lround(x * 32767.0)));
        }
    }
    return WriteWav16(path, recipe.sampleRate, recipe.channels, samples);
}

}  // namespace

// A null recipe prints as "(none)" rather than being dereferenced.
void PrintTo(const TrackRecipe *recipe, std::ostream *os) { *os << (recipe ? recipe->name : "(none)"); }

// Every name resolves inside the one shared scratch folder, so file names must be unique across
// the whole run.
std::string ScratchPath(const std::string &name) { return Scratch().File(name); }

// Results are cached by recipe name, so a second recipe with the same name gets the first one's
// track. Failures are not cached: each call retries, reports the failure again and returns a
// reference to one shared empty Track.
const Track &MakeTrack(const TrackRecipe &recipe) {
    static std::map<std::string, Track> made;
    auto found = made.find(recipe.name);
    if (found != made.end()) return found->second;
    // The returned reference must outlive the call, so the failure value needs static storage too.
    static const Track failed{};

    // An empty path means the scratch folder could not be made, so no file could be written.
    if (Scratch().Path().empty()) {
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
    // The command is lame --quiet, then each word of lameOptions, then source and target: "-b 192
    // -t" gives lame --quiet -b 192 -t x.wav x.mp3.
    std::vector<std::string> encode = {"lame", "--quiet"};
    std::istringstream options(recipe.lameOptions);
    for (std::string word; options >> word;) encode.push_back(word);
    encode.insert(encode.end(), {wav, mp3});
    std::string printed;
    // Short-circuit order matters: the decode runs only if encoding exited with 0 and left an MP3
    // of more than zero bytes, and `printed` then holds the output of whichever run failed.
    if (RunProgram(encode, &printed) != 0 || FileSize(mp3) <= 0 ||
        RunProgram({"lame", "--quiet", "--decode", mp3, decoded}, &printed) != 0) {
        ADD_FAILURE() << "lame " << recipe.lameOptions << " failed (the tests need the Debian package lame): "
                      << printed;
        return failed;
    }
    int channels = 0;
    // ReadWav16 sets `channels` from the decoded file, so a channel count that differs from the
    // recipe's also counts as failure.
    const std::vector<float> samples = ReadWav16(decoded, channels);
    if (channels != recipe.channels || samples.empty()) {
        ADD_FAILURE() << "cannot read back " << decoded;
        return failed;
    }
    Track track{mp3, {0.0, 0.0}};
    // The middle half: clear of the encoder's onset and fade.
    const std::size_t frames = samples.size() / std::size_t(channels);
    // For a pure sine the peak is √2 times the RMS, so an RMS of 0.343 over frames/4 to 3·frames/4
    // reads as a peak of about 0.485 for a source amplitude of 0.5.
    for (int c = 0; c < channels; ++c)
        track.amplitude[c] = std::sqrt(2.0) * Rms(ChannelOf(samples, channels, c, frames / 4, 3 * frames / 4));
    // Mono tracks copy their level into the second slot, so callers can read amplitude[1] for
    // either layout.
    if (channels == 1) track.amplitude[1] = track.amplitude[0];
    // Only successful tracks enter the cache; references into the std::map stay valid when later
    // entries are inserted.
    return made[recipe.name] = track;
}

// Each part is made through MakeTrack, or taken from its cache, before it is copied. The cache key
// is `name` alone, so a later call with the same name and other parts returns the first file.
std::string JoinTracks(const std::string &name, const std::vector<const TrackRecipe *> &parts) {
    static std::map<std::string, std::string> made;
    auto found = made.find(name);
    if (found != made.end()) return found->second;

    const std::string joined = ScratchPath(name + ".mp3");
    std::FILE *out = std::fopen(joined.c_str(), "wb");
    bool written = out != nullptr;
    for (const TrackRecipe *part : parts) {
        const Track &track = MakeTrack(*part);
        // A part that could not be made has an empty file name; it is not opened and the join is
        // marked failed, but later parts are still made.
        std::FILE *in = track.file.empty() ? nullptr : std::fopen(track.file.c_str(), "rb");
        written = written && in;
        char block[4096];
        // Copies in 4 KiB blocks until fread returns 0; a short fwrite ends the loop and fails the
        // join.
        for (std::size_t n; written && (n = std::fread(block, 1, sizeof block, in)) > 0;)
            written = std::fwrite(block, 1, n, out) == n;
        if (in) std::fclose(in);
    }
    // The output is closed even after a failure, which leaves a partial file behind but no open
    // handle.
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        ADD_FAILURE() << "cannot join the parts into " << joined;
        return "";
    }
    return made[name] = joined;
}

std::string CutTrack(const TrackRecipe &recipe) {
    static std::map<std::string, std::string> made;
    auto found = made.find(recipe.name);
    if (found != made.end()) return found->second;

    const Track &track = MakeTrack(recipe);
    bool ok = !track.file.empty();
    const std::string whole = ok ? ReadFile(track.file, &ok) : "";
    const std::string cut = ScratchPath(std::string(recipe.name) + "-cut.mp3");
    // Integer division keeps the first floor(size/2) bytes, so a 7001-byte MP3 becomes a 3500-byte
    // file.
    if (!ok || !WriteBytes(cut, whole.substr(0, whole.size() / 2))) {
        ADD_FAILURE() << "cannot cut " << track.file << " into " << cut;
        return "";
    }
    return made[recipe.name] = cut;
}

// The cache key is the output file name, which carries the recipe, the byte target and the flag,
// so each combination is made once.
std::string RepeatedTrack(const TrackRecipe &recipe, long long bytes, bool promiseDouble) {
    static std::map<std::string, std::string> made;
    const std::string name = std::string(recipe.name) + "-repeated-" + std::to_string(bytes) +
                             (promiseDouble ? "-promising-double" : "") + ".mp3";
    auto found = made.find(name);
    if (found != made.end()) return found->second;

    const Track &track = MakeTrack(recipe);
    bool ok = !track.file.empty();
    const std::string one = ok ? ReadFile(track.file, &ok) : "";
    // An empty source could never grow `all`, so it is rejected before the loop.
    ok = ok && !one.empty();
    std::string all;
    while (ok && (long long)all.size() < bytes) all += one;
    if (ok && promiseDouble) {
        // The tag of a stereo MPEG-1 frame without CRC: its name 36 bytes in,
        // then its flags, the frame count and the byte count.
        const std::size_t tag = 36;
        // Only the first copy's tag is touched, and only if it is named "Info" and both low flag
        // bits are set, which the code takes as both the frame and the byte count being present;
        // otherwise no file is made.
        ok = all.compare(tag, 4, "Info") == 0 && (BigEndian32(all, tag + 4) & 3) == 3;
        if (ok) {
            const std::uint32_t frames = BigEndian32(all, tag + 8);
            // all.size()/one.size() is the number of copies, so 3 copies of a 20-frame track
            // promise 120 frames; the byte count becomes twice the file's size.
            PutBigEndian32(all, tag + 8, std::uint32_t(2 * frames * (all.size() / one.size())));
            PutBigEndian32(all, tag + 12, std::uint32_t(2 * all.size()));
        }
    }
    const std::string path = ScratchPath(name);
    if (!ok || !WriteBytes(path, all)) {
        ADD_FAILURE() << "cannot make " << path << " from " << track.file;
        return "";
    }
    return made[name] = path;
}

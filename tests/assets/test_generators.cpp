// The generators in tools/ still make exactly the committed assets: each
// PNG/shader generator is run into a scratch folder and its output compared
// byte for byte with the file in the tree; the music generator's WAV is
// checked against its known checksum and against the committed MP3 (same
// length to the frame, same waveform up to the encoder's loss), so a
// change to the tune that was not re-encoded shows up here.
#include "files.h"
#include "generator_paths.h"
#include "mp3_track.h"
#include "process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

int RunTool(const std::string &tool, const std::string &output) {
    std::string printed;  // only shown when the tool fails
    const int status = RunProgram({tool, output}, &printed);
    if (status != 0) std::fprintf(stderr, "%s", printed.c_str());
    return status;
}

struct Generated {
    const char *tool;
    const char *committed;
    const char *output;
};

class Generator : public testing::TestWithParam<Generated> {};

TEST_P(Generator, RemakesTheCommittedFileExactly) {
    const Generated &g = GetParam();
    const ScratchDir dir("generator");
    const std::string output = dir.File(g.output);
    ASSERT_EQ(RunTool(g.tool, output), 0) << g.tool;
    bool madeOk = false, committedOk = false;
    const std::string made = ReadFile(output, &madeOk);
    const std::string committed = ReadFile(SourcePath(g.committed), &committedOk);
    ASSERT_TRUE(madeOk && committedOk);
    EXPECT_TRUE(made == committed) << g.committed << " differs from what " << g.tool
                                   << " makes now: run tools/make-assets.sh";
}

INSTANTIATE_TEST_SUITE_P(Assets, Generator,
                         testing::Values(Generated{FONT_GEN, "gfx/t_font.png", "t_font.png"},
                                         Generated{STAR_GEN, "gfx/t_star.png", "t_star.png"},
                                         Generated{CRT_GEN, "gfx/crt.fs", "crt.fs"}),
                         [](const testing::TestParamInfo<Generated> &info) {
                             return std::string(info.param.output).substr(0, 6) == "t_font" ? "Font"
                                    : std::string(info.param.output) == "t_star.png"       ? "Star"
                                                                                           : "Crt";
                         });

std::uint64_t Fnv1a(const std::string &bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char b : bytes) hash = (hash ^ (unsigned char)b) * 1099511628211ull;
    return hash;
}

unsigned Le16(const std::string &b, std::size_t at) {
    return (unsigned char)b[at] | ((unsigned char)b[at + 1] << 8);
}
unsigned long Le32(const std::string &b, std::size_t at) {
    return Le16(b, at) | (static_cast<unsigned long>(Le16(b, at + 2)) << 16);
}

// Update together with sfx/music.mp3 (tools/make-assets.sh) when the tune
// changes; the test prints the new value.
constexpr std::uint64_t MUSIC_WAV_CHECKSUM = 0x2da4d6b3a4aca6a7ull;

TEST(MusicGenerator, RendersTheCommittedTrack) {
    const ScratchDir dir("generator");
    const std::string output = dir.File("music.wav");
    ASSERT_EQ(RunTool(MUSIC_GEN, output), 0);
    const std::string wav = ReadFile(output);
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(Le16(wav, 22), 2u) << "channels";
    EXPECT_EQ(Le32(wav, 24), 44100u) << "sample rate";
    EXPECT_EQ(Le16(wav, 34), 16u) << "bits per sample";
    ASSERT_EQ(Le32(wav, 40), wav.size() - 44) << "data size";
    const std::uint64_t checksum = Fnv1a(wav);
    EXPECT_EQ(checksum, MUSIC_WAV_CHECKSUM) << std::hex << "music-gen now renders checksum 0x" << checksum;

    const DecodedTrack mp3 = DecodeMp3(SourcePath("sfx/music.mp3"));
    ASSERT_TRUE(mp3.error.empty()) << mp3.error;
    const long frames = long(wav.size() - 44) / 4;
    ASSERT_EQ(mp3.frames(), frames) << "the MP3 is not this WAV, gaplessly encoded";
    double signal = 0.0, noise = 0.0;
    for (long i = 0; i < frames * 2; ++i) {
        const double expected = std::int16_t(Le16(wav, 44 + 2 * std::size_t(i))) / 32768.0;
        signal += expected * expected;
        noise += (mp3.samples[i] - expected) * (mp3.samples[i] - expected);
    }
    const double snr = 10.0 * std::log10(signal / noise);
    std::printf("MP3 against the WAV: %.1f dB signal to noise\n", snr);
    EXPECT_GT(snr, 10.0) << "sfx/music.mp3 does not match what music-gen renders now";
}

}  // namespace

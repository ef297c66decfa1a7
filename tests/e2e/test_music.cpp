// The program's music path end to end: the real zek-outro plays a test MP3
// through SDL's "disk" audio driver, which writes what would be heard to a
// file. The capture must be the source at 11/64 of its level (music volume
// 0.5, times 0.6875 for the pan law at the centre, times master volume 0.5),
// looping with no gap and no click. The source's level is what `lame
// --decode` makes of the MP3: an independent decoder.
#include "demo_process.h"
#include "files.h"
#include "process.h"
#include "wav_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr double AMPLITUDE = 0.5;
constexpr double LEVEL = 0.5 * 0.6875 * 0.5;  // music x pan law x master

// 0.5 s of a 440 Hz sine: 220 whole cycles, so the loop is seamless.
void WriteSineWav(const std::string &path) {
    const int frames = RATE / 2;
    std::vector<std::int16_t> samples(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double v = AMPLITUDE * std::sin(2.0 * M_PI * 440.0 * i / RATE);
        samples[2 * i] = samples[2 * i + 1] = std::int16_t(std::lround(v * 32767.0));
    }
    ASSERT_TRUE(WriteWav16(path, RATE, 2, samples));
}

// The RMS of the middle half of one channel of a decoded WAV; 0 if unreadable.
double MiddleRms(const std::string &wav) {
    int channels = 0;
    const std::vector<float> samples = ReadWav16(wav, channels);
    if (channels < 1) return 0.0;
    const std::size_t frames = samples.size() / std::size_t(channels);
    double sum = 0.0;
    for (std::size_t i = frames / 4; i < 3 * frames / 4; ++i) sum += double(samples[i * channels]) * samples[i * channels];
    return frames < 4 ? 0.0 : std::sqrt(sum / double(3 * frames / 4 - frames / 4));
}

TEST(Music, PlaysLoopingAtElevenSixtyFourthsOfTheSourceLevel) {
    DemoRun run("music");
    const std::string wav = run.Path("sine.wav");
    WriteSineWav(wav);
    std::string printed;
    ASSERT_EQ(RunProgram({"lame", "--quiet", "-b", "192", wav, run.Path("sfx/music.mp3")}, &printed), 0)
        << "lame is needed: " << printed;
    ASSERT_EQ(RunProgram({"lame", "--quiet", "--decode", run.Path("sfx/music.mp3"), run.Path("decoded.wav")},
                         &printed),
              0)
        << printed;
    const double sourceRms = MiddleRms(run.Path("decoded.wav"));
    ASSERT_GT(sourceRms, 0.9 * AMPLITUDE / std::sqrt(2.0)) << "the decoded source";
    const std::string capture = run.Folder() + ".raw";
    run.SetEnv("SDL_AUDIODRIVER", "disk");
    run.SetEnv("SDL_DISKAUDIOFILE", capture);
    // The disk "sound card" plays at a third of real speed (70 ms per
    // 1024-frame buffer of 23 ms): what is played is checked, not how fast
    // a busy machine refills it, and the stream's ring then lasts over a
    // second between two frames.
    run.SetEnv("SDL_DISKAUDIODELAY", "70");
    constexpr long long FRAME_BYTES = 2 * sizeof(float);  // stereo floats
    ASSERT_TRUE(run.Start()) << run.Why() << "\n" << run.LogHead();
    // The loop runs from here on, refilling the stream every frame: what was
    // played before came from the ring filled at start-up, which a machine
    // short of cores may empty before the first frame is drawn.
    const long long looping = FileSize(capture) / FRAME_BYTES;
    const long long enough = looping + 22LL * RATE / 10;  // 2.2 s more
    ASSERT_TRUE(run.WaitUntil([&] { return FileSize(capture) / FRAME_BYTES >= enough; }, 60.0)) << run.Why();
    // The stream is unloaded on the way out while the device still plays
    // silence: only what was played before Esc counts.
    const long long beforeEsc = FileSize(capture) / FRAME_BYTES;
    run.Key("Escape");
    ASSERT_TRUE(run.WaitExit(30.0));
    EXPECT_EQ(run.ExitStatus(), 0);
    ASSERT_NE(run.Log().find("32-bit float, 2 channels, 44100 Hz"), std::string::npos) << run.LogHead();

    const std::string raw = ReadFile(capture);
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    const std::size_t frames = std::min(samples.size() / 2, std::size_t(beforeEsc));

    std::size_t first = 0;  // the first sound
    while (first < frames && std::fabs(samples[2 * first]) < 1e-3f) ++first;
    ASSERT_LT(first, std::size_t(RATE)) << "no sound in the first second";

    // From 0.1 s after the first sound, once the loop runs, to Esc (several
    // loops): level, no silence, no click.
    const std::size_t from = std::max(first + RATE / 10, std::size_t(looping)), to = frames - RATE / 20;
    ASSERT_GT(to, from + 2 * RATE) << "less than 2 s captured";
    double sum = 0.0;
    std::size_t quiet = 0, longestQuiet = 0;
    float biggestStep = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        const float l = samples[2 * i], r = samples[2 * i + 1];
        sum += double(l) * l;
        EXPECT_NEAR(l, r, 1e-4f) << i;
        quiet = std::fabs(l) < 1e-4f ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
        biggestStep = std::max(biggestStep, std::fabs(samples[2 * i + 2] - l));
    }
    const double rms = std::sqrt(sum / double(to - from));
    // Against the MP3's own level (its coding moves a pure tone by a few %):
    // a constant-power pan law (0.7071 at the centre) is 2.9 % off.
    const double expected = LEVEL * sourceRms;
    EXPECT_NEAR(rms, expected, expected * 0.015) << "RMS; " << rms / sourceRms << " of the source's";
    EXPECT_LE(longestQuiet, 3u) << "a gap in the sound";
    // The sine's own steepest step is 0.171875 * 0.5 * 2 pi 440 / 44100 = 0.0054.
    EXPECT_LT(biggestStep, 0.008f) << "a click";
    std::remove(capture.c_str());
}

}  // namespace

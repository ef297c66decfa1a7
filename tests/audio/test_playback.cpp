// Playback through the real device path, captured by SDL's disk driver.
//
// Each case loops a 0.5 s test tone for about two seconds at volumes
// 0.5 (music) x 0.5 (master), so at 0.5 x 0.6875 (the pan law at the centre)
// x 0.5 = 0.171875 of its level, while the main thread refills once per
// simulated frame, then checks what was written to the "speaker": when the sound
// started, its level, its pitch per channel, and that nothing was lost at
// the loop points or between refills (no quiet run, no jump a sine cannot
// make, no drift of the tone's phase from one 50 ms window to the next).
#include "disk_playback.h"
#include "signal_analysis.h"
#include "test_tracks.h"

#include "platform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDeviceRate = 44100.0;
constexpr int kDeviceChannels = 2;
const double kPi = std::acos(-1.0);
// Music volume x the pan law at the centre x master volume.
constexpr double kLevel = 0.5 * 0.6875 * 0.5;

struct PlaybackCase {
    const TrackRecipe *track;
    double framesPerSecond;  // how often UpdateMusicStream runs
};

void PrintTo(const PlaybackCase &c, std::ostream *os) {
    *os << c.track->name << " refilled at " << c.framesPerSecond << " fps";
}

std::string CaseName(const testing::TestParamInfo<PlaybackCase> &info) {
    std::string name = info.param.track->name;
    for (char &c : name)
        if (c == '-') c = '_';
    return name + "_at_" + std::to_string(int(info.param.framesPerSecond)) + "fps";
}

class Playback : public testing::TestWithParam<PlaybackCase> {};

TEST_P(Playback, LoopsAtElevenSixtyFourthsOfTheSourceLevelWithNoGapClickOrDrift) {
    const TrackRecipe &recipe = *GetParam().track;
    const Track &track = MakeTrack(recipe);
    ASSERT_FALSE(track.file.empty());

    const Played played = PlayThroughDisk(track.file, GetParam().framesPerSecond, 2.0);
    ASSERT_TRUE(played.deviceReady) << played.log;
    EXPECT_TRUE(played.playingThroughout);

    const SoundSpan sound = FindSound(played.capture, kDeviceChannels, float(0.05 * kLevel * recipe.amplitude));
    ASSERT_TRUE(sound.found) << "the capture is silent\n" << played.log;

    // Sound starts on one of the first callbacks after PlayMusicStream.
    const double latency =
        (double(sound.first) - double(played.captureBytesAtPlay) / (sizeof(float) * kDeviceChannels)) /
        kDeviceRate;
    EXPECT_LT(latency, 0.100) << "seconds from PlayMusicStream to the first sound";

    // About 2.1 s of sound: the 0.5 s track has looped at least three times.
    const std::size_t frames = sound.last + 1 - sound.first;
    ASSERT_GT(double(frames) / kDeviceRate, 1.8);

    for (int c = 0; c < kDeviceChannels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const double frequency = recipe.frequency[recipe.channels == 1 ? 0 : c];
        const double amplitude = kLevel * track.amplitude[c];
        const std::vector<float> x = ChannelOf(played.capture, kDeviceChannels, c, sound.first, sound.last + 1);

        EXPECT_NEAR(Rms(x), amplitude / std::sqrt(2.0), 0.03 * amplitude / std::sqrt(2.0)) << "level";
        EXPECT_NEAR(ZeroCrossingFrequency(x, kDeviceRate), frequency, 0.002 * frequency) << "pitch";

        // A dropout or a gap at the loop point is a run of near silence; a
        // sine of this amplitude is below 2 % of it for about one sample.
        EXPECT_LT(LongestQuietRun(x, float(0.02 * amplitude)), 8u) << "dropout";
        // A click is a step the sine itself never takes.
        EXPECT_LT(MaxStep(x), 1.5 * SineMaxStep(amplitude, frequency, kDeviceRate)) << "click";

        // 50 ms windows hold a whole number of cycles at both test pitches,
        // so the tone's phase is the same in every window unless samples
        // were lost, repeated or padded in between (at a loop point, say).
        const std::size_t window = std::size_t(kDeviceRate / 20.0);
        const ToneMeasure reference = MeasureTone(x, 0, window, frequency, kDeviceRate);
        double worstPhase = 0.0, worstLevel = 0.0;
        for (std::size_t at = window; at + window <= x.size(); at += window) {
            const ToneMeasure m = MeasureTone(x, at, window, frequency, kDeviceRate);
            const double drift = std::remainder(m.phase - reference.phase, 2.0 * kPi);
            worstPhase = std::fmax(worstPhase, std::fabs(drift));
            worstLevel = std::fmax(worstLevel, std::fabs(m.amplitude / amplitude - 1.0));
        }
        // 0.05 rad is under a fifth of a sample at 660 Hz.
        EXPECT_LT(worstPhase, 0.05) << "phase drift between windows (radians)";
        EXPECT_LT(worstLevel, 0.03) << "level of the worst window, relative";
    }
}

INSTANTIATE_TEST_SUITE_P(
    DiskDriver, Playback,
    testing::Values(PlaybackCase{&kStereoTrack, 60.0}, PlaybackCase{&kStereoTrack, 20.0},
                    PlaybackCase{&kMonoTrack32k, 60.0}, PlaybackCase{&kMonoTrack32k, 20.0}),
    CaseName);

}  // namespace

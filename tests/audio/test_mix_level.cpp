// The level the mixer plays streams at, sample for sample.
//
// Each case loads its tracks twice: one copy plays through SDL's disk driver
// while the other is decoded with ReadMusicStreamFrames, which hands over
// exactly what the playing copy's buffers are given. Every captured sample
// must then be the mix worked out in single precision in the mixer's order:
// each stream's sample times its level (its volume through the pan law at
// the centre, volume x 0.5 x 0.5 x (3 - 0.5 x 0.5) = volume x 0.6875), the
// streams summed, the sum times the master volume, clipped to -1..1. The
// streams start before the device opens, so all of them start on its first
// callback and the capture holds one loop point.
//
// With the demo's volumes (0.5 and 0.5) every scaling is by a power of two
// times 0.6875, which comes out the same in any order; the other volumes
// tell the orders apart by their rounding, and two loud streams tell the
// master volume on the sum before clipping from one applied after it.
#include "audio_driver.h"
#include "log_capture.h"
#include "signal_analysis.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kMixChannels = 2;
constexpr std::size_t kDeviceFrames = 1024;  // the device's buffer, as InitAudioDevice logs it
constexpr double kSeconds = 0.7;             // the 0.5 s tracks loop once

struct MixCase {
    const char *name;
    std::vector<const TrackRecipe *> tracks;
    float musicVolume;  // of every track
    float masterVolume;
    bool clips;         // the mix goes past full scale
};

void PrintTo(const MixCase &c, std::ostream *os) { *os << c.name; }

// The pan law, volume x 0.5 x p x (3 - p x p), at the centre (p = 0.5) for
// both channels.
float CentreLevel(float volume) { return volume * 0.6875f; }

struct Mixed {
    bool deviceReady = false;
    std::string log;
    std::vector<float> capture;                // what the device was given
    std::vector<std::vector<float>> decoded;   // each track, as its buffers get it
};

Mixed PlayTogether(const MixCase &c, const std::vector<std::string> &files) {
    Mixed out;
    const std::string capturePath = ScratchPath(std::string("mix-") + c.name + ".raw");
    std::vector<Music> playing, reference;
    {
        ScopedAudioDriver disk = ScopedAudioDriver::Disk(capturePath);
        LogCapture log;
        for (const std::string &file : files) {
            playing.push_back(LoadMusicStream(file.c_str()));
            reference.push_back(LoadMusicStream(file.c_str()));
        }
        SetMasterVolume(c.masterVolume);
        for (Music &music : playing) {
            SetMusicVolume(music, c.musicVolume);
            PlayMusicStream(music);
        }
        InitAudioDevice();
        out.deviceReady = IsAudioDeviceReady();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kSeconds)) {
            for (Music &music : playing) UpdateMusicStream(music);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The audio thread stops first: the capture ends with music.
        CloseAudioDevice();
        for (Music &music : playing) UnloadMusicStream(music);
        out.log = log.All();
    }
    SetMasterVolume(1.0f);  // as at start-up
    out.capture = ReadCapture(capturePath);
    const std::size_t frames = out.capture.size() / kMixChannels;
    for (Music &music : reference) {
        std::vector<float> samples(frames * kMixChannels);
        samples.resize(std::size_t(ReadMusicStreamFrames(music, samples.data(), int(frames))) * kMixChannels);
        out.decoded.push_back(samples);
        UnloadMusicStream(music);
    }
    return out;
}

class MixLevel : public testing::TestWithParam<MixCase> {};

TEST_P(MixLevel, EverySampleIsTheStreamsAtTheirPannedLevelSummedTimesTheMasterClipped) {
    const MixCase &c = GetParam();
    std::vector<std::string> files;
    for (const TrackRecipe *recipe : c.tracks) {
        const Track &track = MakeTrack(*recipe);
        ASSERT_FALSE(track.file.empty());
        files.push_back(track.file);
    }
    const Mixed mixed = PlayTogether(c, files);
    ASSERT_TRUE(mixed.deviceReady) << mixed.log;

    // Before the device is unpaused SDL may write a buffer of silence.
    const std::size_t frames = mixed.capture.size() / kMixChannels;
    std::size_t lead = 0;
    while (lead < frames && mixed.capture[2 * lead] == 0.0f && mixed.capture[2 * lead + 1] == 0.0f) ++lead;
    lead -= lead % kDeviceFrames;
    EXPECT_LE(lead, 2 * kDeviceFrames) << "frames of silence before the music";
    ASSERT_GT(frames - lead, std::size_t(0.6 * 44100)) << "captured frames, past the loop point";
    for (const std::vector<float> &decoded : mixed.decoded)
        ASSERT_GE(decoded.size(), (frames - lead) * kMixChannels) << "decoded frames";

    const float level = CentreLevel(c.musicVolume);
    std::size_t wrong = 0, firstWrong = 0, clipped = 0;
    float got = 0.0f, wanted = 0.0f;
    for (std::size_t i = 0; i < (frames - lead) * kMixChannels; ++i) {
        float sum = 0.0f;
        for (const std::vector<float> &decoded : mixed.decoded) sum += decoded[i] * level;
        const float expected = std::clamp(sum * c.masterVolume, -1.0f, 1.0f);
        const float captured = mixed.capture[lead * kMixChannels + i];
        clipped += std::fabs(expected) == 1.0f ? 1 : 0;
        if (captured != expected && wrong++ == 0) {
            firstWrong = i;
            got = captured;
            wanted = expected;
        }
    }
    EXPECT_EQ(wrong, 0u) << "samples off the exact mix, of " << (frames - lead) * kMixChannels
                         << "; the first at frame " << firstWrong / kMixChannels << ": " << got << " instead of "
                         << wanted;
    EXPECT_EQ(clipped > 0, c.clips) << clipped << " samples at full scale";
}

INSTANTIATE_TEST_SUITE_P(
    DiskDriver, MixLevel,
    testing::Values(MixCase{"AsTheDemoPlaysIt", {&kStereoTrack}, 0.5f, 0.5f, false},
                    MixCase{"Resampled", {&kMonoTrack32k}, 0.5f, 0.5f, false},
                    MixCase{"UnevenVolumes", {&kStereoTrack}, 0.7f, 0.3f, false},
                    // Summed, the two go to 1.3 (1.18 after the master volume).
                    MixCase{"TwoLoudStreamsClipped", {&kStereoTrack, &kStereoTrackVbr}, 1.9f, 0.9f, true}),
    [](const testing::TestParamInfo<MixCase> &info) { return std::string(info.param.name); });

}  // namespace

// The output device: opening on SDL's disk driver, and running without one.
//
// Without a device every call must still be safe and the program must run
// on: music loads, "plays", refills and unloads in silence.
#include "audio_driver.h"
#include "log_capture.h"
#include "test_tracks.h"

#include "platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AudioDevice, OpensOnTheDiskDriverAndLogsWhatItOpened) {
    ScopedAudioDriver disk = ScopedAudioDriver::Disk(ScratchPath("device.raw"));
    LogCapture log;
    InitAudioDevice();
    const bool ready = IsAudioDeviceReady();
    CloseAudioDevice();
    const bool readyAfterClose = IsAudioDeviceReady();
    log.Stop();

    EXPECT_TRUE(ready) << log.All();
    EXPECT_FALSE(readyAfterClose);
    EXPECT_EQ(log.Matching("INFO: AUDIO: Device initialized successfully").size(), 1u) << log.All();
    EXPECT_EQ(log.Matching("\"disk\"").size(), 1u) << "the backend is named\n" << log.All();
    EXPECT_EQ(log.Matching("32-bit float, 2 channels, 44100 Hz").size(), 1u) << log.All();
    EXPECT_EQ(log.Matching("INFO: AUDIO: Device closed successfully").size(), 1u) << log.All();
    EXPECT_TRUE(log.Matching("WARNING").empty()) << log.All();
}

TEST(AudioDevice, WithoutADeviceWarnsWhyAndMusicStillRunsSilently) {
    const Track &track = MakeTrack(kStereoTrack);
    ASSERT_FALSE(track.file.empty());

    ScopedAudioDriver none = ScopedAudioDriver::Missing();
    LogCapture log;
    InitAudioDevice();
    const bool ready = IsAudioDeviceReady();
    SetMasterVolume(0.5f);
    Music music = LoadMusicStream(track.file.c_str());
    SetMusicVolume(music, 0.5f);
    PlayMusicStream(music);
    for (int frame = 0; frame < 5; ++frame) UpdateMusicStream(music);
    const bool playing = IsMusicStreamPlaying(music);
    StopMusicStream(music);
    const bool playingAfterStop = IsMusicStreamPlaying(music);
    PlayMusicStream(music);
    UnloadMusicStream(music);  // while "playing"
    CloseAudioDevice();        // was never open: a warning, nothing else
    log.Stop();

    EXPECT_FALSE(ready);
    const std::vector<std::string> warnings = log.Matching("WARNING: AUDIO: ");
    ASSERT_EQ(warnings.size(), 2u) << log.All();
    // SDL's own reason, which names the driver it could not use.
    EXPECT_NE(warnings[0].find(ScopedAudioDriver::kMissingDriver), std::string::npos) << warnings[0];

    EXPECT_EQ(music.frameCount, unsigned(kStereoTrack.frames));
    EXPECT_EQ(log.Matching("INFO: FILEIO: [" + track.file + "] Music file loaded successfully").size(), 1u)
        << log.All();
    EXPECT_TRUE(playing);
    EXPECT_FALSE(playingAfterStop);
    EXPECT_EQ(log.Matching("INFO: STREAM: Unloaded audio stream data from RAM").size(), 1u) << log.All();
}

}  // namespace

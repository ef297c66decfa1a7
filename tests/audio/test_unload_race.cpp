// Unloading music while the audio thread is mixing it.
//
// The demo unloads its music while it still plays and never closes the
// device, so UnloadMusicStream has to take the stream away from a mixer that
// may be in the middle of reading it. Here the disk driver writes to
// /dev/null with a 1 ms pause per 1024-frame buffer, so the mixer runs about
// twenty times faster than real time (a callback is nearly always just
// behind or just ahead) yet leaves the lock free often enough for the main
// thread, even under ThreadSanitizer; two hundred cycles load, start, refill and unload
// streams next to a third one that keeps playing (the mixer's list is
// relinked at its head and in its middle). The tracks are at the mixer's
// rate: resampling has nothing to do with the race, and under
// ThreadSanitizer it would make each refill of a flat-out mixer slow. A use after free or a data race
// shows up under the sanitizer builds (ZEK_SANITIZE, ZEK_TSAN); the plain
// build checks that the mixer really ran throughout and that the stream
// left playing was never lost.
#include "audio_driver.h"
#include "log_capture.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Waits (briefly) until the mixer has taken more frames from the streams.
bool MixerAdvances() {
    const unsigned long long mark = GetMixedAudioFrames();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (GetMixedAudioFrames() == mark) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(UnloadWhileMixing, TwoHundredCyclesNextToAStreamThatKeepsPlaying) {
    const Track &cbr = MakeTrack(kStereoTrack);
    const Track &vbr = MakeTrack(kStereoTrackVbr);
    ASSERT_FALSE(cbr.file.empty());
    ASSERT_FALSE(vbr.file.empty());

    ScopedAudioDriver disk = ScopedAudioDriver::Disk("/dev/null", "1");
    LogCapture log;
    InitAudioDevice();
    const bool ready = IsAudioDeviceReady();
    Music background = LoadMusicStream(cbr.file.c_str());
    PlayMusicStream(background);

    constexpr int kCycles = 200;
    int cyclesMixed = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        Music first = LoadMusicStream((cycle % 2 ? cbr : vbr).file.c_str());
        Music second = LoadMusicStream((cycle % 2 ? vbr : cbr).file.c_str());
        SetMusicVolume(first, 0.5f);
        PlayMusicStream(first);
        PlayMusicStream(second);
        // Every fourth cycle unloads at once, racing the callback that
        // may just have picked the new streams up.
        if (cycle % 4 != 0) {
            cyclesMixed += MixerAdvances() ? 1 : 0;
            UpdateMusicStream(first);
            UpdateMusicStream(second);
            UpdateMusicStream(background);
            SetMasterVolume(cycle % 3 ? 1.0f : 0.5f);
        }
        // Both orders: the list loses its head, or an inner link.
        if (cycle % 2) {
            UnloadMusicStream(first);
            UnloadMusicStream(second);
        } else {
            UnloadMusicStream(second);
            UnloadMusicStream(first);
        }
    }

    const bool backgroundPlaying = IsMusicStreamPlaying(background);
    UpdateMusicStream(background);
    const bool backgroundStillMixed = MixerAdvances();
    UnloadMusicStream(background);
    CloseAudioDevice();
    log.Stop();

    ASSERT_TRUE(ready) << log.All();
    EXPECT_EQ(cyclesMixed, kCycles - kCycles / 4) << "cycles in which the mixer ran before the unload";
    EXPECT_TRUE(backgroundPlaying);
    EXPECT_TRUE(backgroundStillMixed);
    EXPECT_EQ(log.Matching("INFO: STREAM: Unloaded audio stream data from RAM").size(), 2u * kCycles + 1u);
    EXPECT_TRUE(log.Matching("WARNING").empty()) << log.All();
}

}  // namespace

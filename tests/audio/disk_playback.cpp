// Playing a track through SDL's disk driver; see disk_playback.h.
#include "disk_playback.h"

#include "audio_driver.h"
#include "files.h"
#include "log_capture.h"
#include "signal_analysis.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <chrono>
#include <thread>

// Everything that touches the device sits in the inner block, so the driver's environment is put
// back and the log capture ends before the capture file is read. ReadCapture runs only after
// CloseAudioDevice has closed the device.
Played PlayThroughDisk(const std::string &mp3, double framesPerSecond, double seconds) {
    Played out;
    const std::string capturePath = ScratchPath("capture.raw");
    {
        ScopedAudioDriver disk = ScopedAudioDriver::Disk(capturePath);
        LogCapture log;
        InitAudioDevice();
        out.deviceReady = IsAudioDeviceReady();
        SetMasterVolume(0.5f);
        Music music = LoadMusicStream(mp3.c_str());
        SetMusicVolume(music, 0.5f);
        // The file size is taken after the music is loaded but before PlayMusicStream, so a test
        // can tell what the device wrote before the track started.
        out.captureBytesAtPlay = FileSize(capturePath);
        PlayMusicStream(music);
        // The first frame after starting the music may be slow (the demo
        // builds its scene then): the ring filled by PlayMusicStream must
        // cover it, and sound must not wait for the first refill.
        std::this_thread::sleep_for(std::chrono::milliseconds(130));
        // This is the sleep between updates. At 20 frames per second it is 50 ms, so 2 s of play
        // gives at most about 40 calls to UpdateMusicStream, and fewer when the updates themselves
        // take time.
        const auto period = std::chrono::duration<double>(1.0 / framesPerSecond);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
            UpdateMusicStream(music);
            // The flag starts true and stays false once any check finds the stream stopped.
            out.playingThroughout = out.playingThroughout && IsMusicStreamPlaying(music);
            std::this_thread::sleep_for(period);
        }
        UnloadMusicStream(music);  // still playing, as the demo does
        CloseAudioDevice();
        out.log = log.All();
    }
    out.capture = ReadCapture(capturePath);
    return out;
}

PlayedOnce PlayOnceThrough(const std::string &mp3) {
    PlayedOnce out;
    // A delay of "0" makes the mixer run flat out, and /dev/null keeps none of what it writes.
    ScopedAudioDriver disk = ScopedAudioDriver::Disk("/dev/null", "0");
    LogCapture log;
    InitAudioDevice();
    out.deviceReady = IsAudioDeviceReady();
    Music music = LoadMusicStream(mp3.c_str());
    out.loaded = music;
    // With looping off, the stream stops by itself at the track's end. The 10 s deadline below
    // ends the loop if it never does.
    music.looping = false;
    // The counter is read just before play, so mixedFrames is what the mixer took from play until
    // the loop ends.
    const unsigned long long before = GetMixedAudioFrames();
    PlayMusicStream(music);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (IsMusicStreamPlaying(music) && std::chrono::steady_clock::now() < deadline) {
        UpdateMusicStream(music);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    out.stoppedAtTheEnd = !IsMusicStreamPlaying(music);
    out.mixedFrames = GetMixedAudioFrames() - before;
    UnloadMusicStream(music);
    CloseAudioDevice();
    out.lines = log.Stop();
    out.log = log.All();
    return out;
}

unsigned long long MixerFrames(unsigned frames, unsigned rate) {
    // This is a ceiling division. Widening to unsigned long long keeps frames times 44100 from
    // overflowing. For example, 1000 frames at 32000 Hz give 44100000 / 32000 = 1378.125, which
    // rounds up to 1379.
    return (frames * 44100ull + rate - 1) / rate;
}

// Playing a track through SDL's disk driver; see disk_playback.h.
#include "disk_playback.h"

#include "audio_driver.h"
#include "files.h"
#include "log_capture.h"
#include "signal_analysis.h"
#include "test_tracks.h"

#include "platform.h"

#include <chrono>
#include <thread>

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
        out.captureBytesAtPlay = FileSize(capturePath);
        PlayMusicStream(music);
        // The first frame after starting the music may be slow (the demo
        // builds its scene then): the ring filled by PlayMusicStream must
        // cover it, and sound must not wait for the first refill.
        std::this_thread::sleep_for(std::chrono::milliseconds(130));
        const auto period = std::chrono::duration<double>(1.0 / framesPerSecond);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
            UpdateMusicStream(music);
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

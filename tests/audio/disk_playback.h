// disk_playback.h - plays a music file through the real device path and
// keeps what SDL's disk driver wrote.
//
// The track loops at volumes 0.5 (music) x 0.5 (master), as in the demo,
// while the main thread calls UpdateMusicStream once per simulated frame,
// then is unloaded while still playing.
//
//     const Played played = PlayThroughDisk(track.file, 20.0, 2.0);
//     // played.capture: interleaved 44.1 kHz stereo float
//
// PlayOnceThrough plays a track once, not looping, as fast as the mixer
// goes (the disk driver with no delay, to /dev/null), refilling every
// millisecond, and counts what the mixer took from it.
#ifndef ZEK_TEST_DISK_PLAYBACK_H
#define ZEK_TEST_DISK_PLAYBACK_H

#include "platform.h"

#include <string>
#include <vector>

struct Played {
    bool deviceReady = false;
    bool playingThroughout = true;
    long long captureBytesAtPlay = -1;  // what the device had written before PlayMusicStream
    std::vector<float> capture;
    std::string log;
};

// Plays `mp3` looping for `seconds` with one UpdateMusicStream per frame.
Played PlayThroughDisk(const std::string &mp3, double framesPerSecond, double seconds);

struct PlayedOnce {
    bool deviceReady = false;
    Music loaded{};                      // as LoadMusicStream gave it
    bool stoppedAtTheEnd = false;        // by itself, within 10 s
    unsigned long long mixedFrames = 0;  // at 44.1 kHz
    std::vector<std::string> lines;      // logged during the whole run
    std::string log;                     // the same, as text
};

PlayedOnce PlayOnceThrough(const std::string &mp3);

// The mixer's frames (44.1 kHz) for `frames` at `rate`: what a track that
// long becomes, its last part-frame made whole.
unsigned long long MixerFrames(unsigned frames, unsigned rate);

#endif

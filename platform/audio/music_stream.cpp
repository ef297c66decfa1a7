// The Music calls: an MP3 decoder feeding a stream's buffer ring (platform.h,
// audio, says what they promise).
//
// Music is passed by value, so everything that changes lives behind its two
// pointers: the stream's AudioBuffer (shared with the mixer) and the decoder
// (main thread only). That is why copies share one stream, and why `looping`
// can only be read from the copy each call is given. Nothing here waits for
// the device: without one nothing plays the ring, so nothing is refilled.
#include "audio_internal.h"

#include <cstdio>

namespace {

using namespace platform::audio;

Mp3Decoder *DecoderOf(const Music &music) {
    if (!music.stream.buffer || music.ctxType != MUSIC_AUDIO_MP3) return nullptr;
    return static_cast<Mp3Decoder *>(music.ctxData);
}

// "m:ss.mmm", as the log gives a length. Rounded to the millisecond before
// it is split, so that a length just under a minute reads 1:00.000, not 0:60.000.
struct Length {
    char text[32];
    Length(unsigned frames, unsigned rate) {
        const unsigned long long ms = rate ? (frames * 1000ULL + rate / 2) / rate : 0;
        std::snprintf(text, sizeof text, "%llu:%02llu.%03llu", ms / 60000, ms / 1000 % 60, ms % 1000);
    }
};

// Decodes into every free slot, in ring order, until none is left or the
// track has ended. The decoder runs with no lock held.
void FillFreeSlots(AudioBuffer *buffer, Mp3Decoder *decoder, bool looping) {
    while (float *slot = FreeSlot(buffer)) {
        const int frames = ReadMp3(decoder, slot, kSlotFrames, looping);
        PublishSlot(buffer, frames, frames < kSlotFrames);
    }
}

}  // namespace

extern "C" Music LoadMusicStream(const char *fileName) {
    Music music{};
    if (!fileName) {
        TraceLog(LOG_WARNING, "FILEIO: Failed to load music: no file name");
        return music;
    }
    Mp3Info info{};
    char why[192];
    Mp3Decoder *decoder = OpenMp3(fileName, info, why, sizeof why);
    if (!decoder) {
        TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to load music: %s", fileName, why);
        return music;
    }
    AudioBuffer *buffer = CreateStream();
    if (!buffer) {
        CloseMp3(decoder);
        TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to load music: out of memory", fileName);
        return music;
    }
    music.stream.buffer = buffer;
    music.stream.sampleRate = info.sampleRate;
    music.stream.sampleSize = 32;  // decoded as float
    music.stream.channels = info.channels;
    music.frameCount = info.frameCount;
    music.looping = true;
    music.ctxType = MUSIC_AUDIO_MP3;
    music.ctxData = decoder;

    const char *about = info.lengthEstimated ? "about " : "";
    const Length length(info.frameCount, info.sampleRate);
    TraceLog(LOG_INFO, "FILEIO: [%s] Music file loaded successfully", fileName);
    TraceLog(LOG_INFO, "STREAM: MP3 at %u Hz, %u channel(s), %s%s long (%u frames)", info.sampleRate,
             info.channels, about, length.text, info.frameCount);
    if (info.promisedFrameCount)
        TraceLog(LOG_WARNING, "STREAM: [%s] MP3 is cut short: its header gives %s, its data ends at %s%s",
                 fileName, Length(info.promisedFrameCount, info.sampleRate).text, about, length.text);
    return music;
}

extern "C" void UnloadMusicStream(Music music) {
    Mp3Decoder *decoder = DecoderOf(music);
    // Out of the mixer (under its lock) before the memory goes.
    if (music.stream.buffer) DestroyStream(music.stream.buffer);
    TraceLog(LOG_INFO, "STREAM: Unloaded audio stream data from RAM");
    CloseMp3(decoder);
}

extern "C" void PlayMusicStream(Music music) {
    Mp3Decoder *decoder = DecoderOf(music);
    if (!decoder) return;
    AudioBuffer *buffer = music.stream.buffer;
    ResetStream(buffer);  // the mixer lets go of it first
    RewindMp3(decoder);
    // The whole ring at once: sound starts on the next device callback
    // instead of waiting for the first UpdateMusicStream.
    FillFreeSlots(buffer, decoder, music.looping);
    StartStream(buffer);
}

extern "C" void StopMusicStream(Music music) {
    if (!DecoderOf(music)) return;
    ResetStream(music.stream.buffer);
}

extern "C" bool IsMusicStreamPlaying(Music music) {
    if (!DecoderOf(music)) return false;
    return IsStreamPlaying(music.stream.buffer);
}

extern "C" void UpdateMusicStream(Music music) {
    Mp3Decoder *decoder = DecoderOf(music);
    if (!decoder) return;
    AudioBuffer *buffer = music.stream.buffer;
    if (StreamEndQueued(buffer) || !IsStreamPlaying(buffer)) return;
    FillFreeSlots(buffer, decoder, music.looping);
}

extern "C" void SetMusicVolume(Music music, float volume) {
    if (!DecoderOf(music)) return;
    SetStreamVolume(music.stream.buffer, volume);
}

extern "C" int ReadMusicStreamFrames(Music music, float *frames, int count) {
    Mp3Decoder *decoder = DecoderOf(music);
    if (!decoder || !frames || count <= 0) return 0;
    return ReadMp3(decoder, frames, count, music.looping);
}

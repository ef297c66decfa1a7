// audio_internal.h - what the files of platform_audio share (platform.h
// maps them).
//
// Threads: everything here runs on the main thread except MixStream, which
// the device callback calls on the audio thread with the mixer lock held.
// Fields the mixer touches are only read or written under that lock; slot
// samples are written by the main thread while the slot is marked free (the
// mixer never reads a free slot) and published by setting `full` under the
// lock, so the lock is never held while decoding.
#ifndef PLATFORM_AUDIO_INTERNAL_H
#define PLATFORM_AUDIO_INTERNAL_H

#include "platform.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {
namespace audio {

// The mixer's format, which is also the device's: SDL converts for the
// hardware when it differs, so everything we produce is 44.1 kHz stereo float.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kDeviceFrames = 1024;  // ~23 ms per callback

// Each stream holds 8 x 2048 frames (~372 ms): a refill once per frame at
// 20 fps (50 ms) plus a device buffer (23 ms) stays well inside it, and so
// does the first frame of a run, which waits for the GL driver to compile its
// shaders (a few hundred ms on a software renderer). PlayMusicStream fills
// the whole ring at once, so the size costs no latency.
constexpr int kRingBuffers = 8;
constexpr int kSlotFrames = 2048;

// Guards everything the audio thread reads: the stream list, the streams'
// shared fields, the volumes.
std::mutex &MixerLock();

}  // namespace audio
}  // namespace platform

// One stream's ring (AudioStream.buffer). Declared at global scope, where
// platform.h names it.
struct AudioBuffer {
    // Written by the main thread while the slot is free, read by the mixer
    // once it is full.
    float samples[platform::audio::kRingBuffers][platform::audio::kSlotFrames * platform::audio::kMixChannels];

    // Under the mixer lock.
    int frames[platform::audio::kRingBuffers];  // valid frames in each slot
    bool full[platform::audio::kRingBuffers];   // filled and not yet played
    bool last[platform::audio::kRingBuffers];   // the track ends with this slot
    int readSlot;
    int readFrame;
    bool playing;
    float volume;
    AudioBuffer *prev;  // the mixer's list of streams
    AudioBuffer *next;

    // Main thread only.
    int writeSlot;
    bool endQueued;
};

namespace platform {
namespace audio {

// Adds a stream to (or removes it from) the list the mixer reads; each takes
// the lock. After DetachStream returns, the audio thread no longer touches it.
void AttachStream(AudioBuffer *buffer);
void DetachStream(AudioBuffer *buffer);

// Audio thread, lock held: adds up to `frames` frames of the stream to `out`
// (interleaved, kMixChannels), each channel scaled by its level: the
// stream's volume through the pan law at the centre (platform.h, audio). The
// caller applies the master volume to the sum. Returns the frames it had;
// the rest of `out` is left as it was (silence).
int MixStream(AudioBuffer *buffer, float *out, int frames);

// ---- stream ring (main thread)
// An AudioBuffer holds kRingBuffers slots of kSlotFrames frames, already in
// the mixer's format. The main thread fills free slots in ring order
// (FreeSlot, write the samples, PublishSlot); the mixer plays full slots in
// the same order and frees each one as soon as it has played it through. An
// underrun, where the mixer reaches a slot that is not full yet, leaves the
// rest of its output silent. A slot may carry the end of a track (`last`,
// with fewer valid frames): once the mixer has played it the stream stops
// by itself.
AudioBuffer *CreateStream();               // attached, stopped, volume 1
void DestroyStream(AudioBuffer *buffer);   // detaches first, then frees
void ResetStream(AudioBuffer *buffer);     // stopped, every slot free
float *FreeSlot(AudioBuffer *buffer);      // next slot to fill, or NULL if none is free
void PublishSlot(AudioBuffer *buffer, int frames, bool last);  // the slot FreeSlot gave
bool StreamEndQueued(const AudioBuffer *buffer);  // the last slot of a track is queued
void StartStream(AudioBuffer *buffer);
bool IsStreamPlaying(AudioBuffer *buffer);
void SetStreamVolume(AudioBuffer *buffer, float volume);

// ---- rate and channel conversion (main thread)
// Mono or stereo at any rate in, mixer frames out: Push source frames as they
// are decoded, Pull as many mixer frames as are wanted (fewer when more input
// is needed, or once the tail is out), Finish at the end to let the filter's
// tail out. Mono is spread to both channels at the same level. However the
// input is cut into pieces the output is the same signal: no drift, and
// nothing lost or doubled at a seam (a loop point is just more input). Equal
// rates pass samples through; other rates are band-limited to the lower rate,
// and a steady level stays the same.
class Resampler {
public:
    bool Init(int sourceRate, int sourceChannels);  // false if unsupported
    void Reset();                                   // forget all input
    void Push(const float *in, int frames);         // interleaved source frames
    void Finish();                                  // no more input: release the tail
    int Pull(float *out, int frames);               // mixer frames ready now

private:
    static constexpr int kHalfTaps = 32;
    bool passthrough_ = true;
    int channels_ = 0;
    std::uint64_t step_ = 1;    // source rate / mixer rate = step_ / phases_, reduced
    std::uint64_t phases_ = 1;
    std::vector<float> taps_;   // phases_ rows of 2 * kHalfTaps
    std::vector<float> input_;  // stereo frames not yet behind the filter
    std::size_t position_ = 0;  // frame of input_ under the filter's centre
    std::uint64_t phase_ = 0;   // fraction of a source frame, in 1/phases_
    std::uint64_t pushed_ = 0;  // since Reset, for the end of the tail
    std::uint64_t pulled_ = 0;
    bool finished_ = false;
};

// ---- MP3 decoder (main thread)
// OpenMp3 opens the file and works out the track's length (gapless: the
// encoder's delay and padding that a LAME/Info tag records are cut; where the
// data ends, if the file was cut short after its tag was written; see
// mp3_length.h), but decodes nothing; ReadMp3 decodes just enough to hand back the frames asked
// for, through a Resampler. Looping, the sample after the last one is the
// first one, the filter's state carried across. A file whose parts differ in
// rate or channel count (files joined byte for byte) plays each part at its
// own pitch and length.
struct Mp3Decoder;
struct Mp3Info {  // of the file's first part, where the format changes part-way
    unsigned int sampleRate;
    unsigned int channels;
    unsigned int frameCount;  // at sampleRate, encoder delay and padding removed
    unsigned int promisedFrameCount;  // the tag's, when the data ends before it; else 0
    bool lengthEstimated;     // frameCount is an estimate (a huge file)
};
// NULL on failure, with the reason in `why`.
Mp3Decoder *OpenMp3(const char *fileName, Mp3Info &info, char *why, std::size_t whySize);
void CloseMp3(Mp3Decoder *decoder);
void RewindMp3(Mp3Decoder *decoder);
// Fills `out` with up to `frames` frames in the mixer's format. With
// `looping` the track restarts seamlessly at its end; without, fewer frames
// than asked mean the track is over.
int ReadMp3(Mp3Decoder *decoder, float *out, int frames, bool looping);

}  // namespace audio
}  // namespace platform

#endif  // PLATFORM_AUDIO_INTERNAL_H

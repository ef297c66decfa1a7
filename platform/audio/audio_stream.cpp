// The buffer ring a stream keeps for the mixer (audio_internal.h says how it
// is filled and played, and how the two threads share it).
//
// The mixer frees a slot the moment it has played it through, so
// UpdateMusicStream knows exactly what to refill, and an underrun finds no
// full slot: it plays silence, never old samples again. The end of a track
// travels in its last slot, so the stream stops on the audio thread exactly
// where the track ends, with nothing asked of the main thread. Mixing a slot
// scales each channel by the stream's level through the pan law; the master
// volume is the device's, applied to the sum of all streams.
#include "audio_internal.h"

#include <new>

namespace platform {
namespace audio {

namespace {
// Every stream sits at the centre: the API has no pan call.
constexpr float kPan = 0.5f;

// The pan law: a channel's share of the stream's volume, with p the pan for
// the left channel and 1 - pan for the right; 0.6875 at the centre.
float ChannelLevel(float volume, float p) { return volume * 0.5f * p * (3.0f - p * p); }

// Lock held: every slot free, nothing playing, reading from the start.
void ClearLocked(AudioBuffer *b) {
    for (int i = 0; i < kRingBuffers; ++i) {
        b->full[i] = false;
        b->last[i] = false;
        b->frames[i] = 0;
    }
    b->readSlot = 0;
    b->readFrame = 0;
    b->playing = false;
}
}  // namespace

AudioBuffer *CreateStream() {
    AudioBuffer *b = new (std::nothrow) AudioBuffer();  // value-initialised: silent and stopped
    if (!b) return nullptr;
    b->volume = 1.0f;
    AttachStream(b);
    return b;
}

void DestroyStream(AudioBuffer *buffer) {
    DetachStream(buffer);  // after this the audio thread cannot see it
    delete buffer;
}

void ResetStream(AudioBuffer *buffer) {
    {
        std::lock_guard<std::mutex> lock(MixerLock());
        ClearLocked(buffer);
    }
    buffer->writeSlot = 0;
    buffer->endQueued = false;
}

float *FreeSlot(AudioBuffer *buffer) {
    if (buffer->endQueued) return nullptr;
    std::lock_guard<std::mutex> lock(MixerLock());
    return buffer->full[buffer->writeSlot] ? nullptr : buffer->samples[buffer->writeSlot];
}

void PublishSlot(AudioBuffer *buffer, int frames, bool last) {
    const int slot = buffer->writeSlot;
    {
        std::lock_guard<std::mutex> lock(MixerLock());
        buffer->frames[slot] = frames;
        buffer->last[slot] = last;
        buffer->full[slot] = true;
    }
    buffer->writeSlot = (slot + 1) % kRingBuffers;
    buffer->endQueued = last;
}

bool StreamEndQueued(const AudioBuffer *buffer) { return buffer->endQueued; }

void StartStream(AudioBuffer *buffer) {
    std::lock_guard<std::mutex> lock(MixerLock());
    buffer->playing = true;
}

bool IsStreamPlaying(AudioBuffer *buffer) {
    std::lock_guard<std::mutex> lock(MixerLock());
    return buffer->playing;
}

void SetStreamVolume(AudioBuffer *buffer, float volume) {
    std::lock_guard<std::mutex> lock(MixerLock());
    buffer->volume = volume > 0.0f ? volume : 0.0f;  // also NaN
}

int MixStream(AudioBuffer *b, float *out, int frames) {
    if (!b->playing) return 0;
    static_assert(kMixChannels == 2, "the pan law is for a stereo mix");
    const float level[kMixChannels] = {ChannelLevel(b->volume, kPan), ChannelLevel(b->volume, 1.0f - kPan)};
    int done = 0;
    while (done < frames && b->playing) {
        const int slot = b->readSlot;
        if (!b->full[slot]) break;  // underrun: the rest stays silent
        int take = b->frames[slot] - b->readFrame;
        if (take > frames - done) take = frames - done;
        const float *in = b->samples[slot] + b->readFrame * kMixChannels;
        float *to = out + done * kMixChannels;
        for (int i = 0; i < take * kMixChannels; ++i) to[i] += in[i] * level[i % kMixChannels];
        done += take;
        b->readFrame += take;
        if (b->readFrame >= b->frames[slot]) {
            b->full[slot] = false;  // played through: the main thread may refill it
            b->readFrame = 0;
            b->readSlot = (slot + 1) % kRingBuffers;
            if (b->last[slot]) ClearLocked(b);  // the track is over
        }
    }
    return done;
}

}  // namespace audio
}  // namespace platform

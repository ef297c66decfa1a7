// The output device and the mixer that feeds it (platform.h, audio, says
// what they do).
//
// The device is opened in the mixer's own format with no changes allowed, so
// SDL converts for the hardware when it must and the rest of the library only
// ever produces one format. SDL calls Mix on its own audio thread for every
// device buffer.
//
// The mixer lock is a mutex of ours rather than SDL's device lock because it
// must exist, and guard the same data, whether or not a device ever opened.
// The audio thread holds it only while it copies samples out of the streams;
// the master volume and the clipping come after.
#include "audio_internal.h"
#include "platform_stats.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace audio {
namespace {

std::mutex mixerLock;

// Guarded by mixerLock.
AudioBuffer *streamsHead = nullptr;  // linked through AudioBuffer::prev/next
float masterVolume = 1.0f;
std::uint64_t mixedStreamFrames = 0;

// Main thread only.
SDL_AudioDeviceID device = 0;

void SDLCALL Mix(void *, Uint8 *stream, int length) {
    float *out = reinterpret_cast<float *>(stream);
    const int frames = length / int(sizeof(float) * kMixChannels);
    // SDL does not clear the buffer for us; silence is the default.
    std::memset(stream, 0, std::size_t(length));
    float master = 1.0f;
    {
        std::lock_guard<std::mutex> lock(mixerLock);
        for (AudioBuffer *b = streamsHead; b; b = b->next)
            mixedStreamFrames += std::uint64_t(MixStream(b, out, frames));
        master = masterVolume;
    }
    // The master volume scales the sum of the streams; the result is clipped.
    for (int i = 0; i < frames * kMixChannels; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

const char *FormatName(SDL_AudioFormat format) {
    switch (format) {
    case AUDIO_F32SYS: return "32-bit float";
    case AUDIO_S16SYS: return "16-bit signed";
    case AUDIO_S32SYS: return "32-bit signed";
    case AUDIO_U8: return "8-bit unsigned";
    default: return "other";
    }
}

}  // namespace

std::mutex &MixerLock() { return mixerLock; }

void AttachStream(AudioBuffer *buffer) {
    std::lock_guard<std::mutex> lock(mixerLock);
    buffer->prev = nullptr;
    buffer->next = streamsHead;
    if (streamsHead) streamsHead->prev = buffer;
    streamsHead = buffer;
}

void DetachStream(AudioBuffer *buffer) {
    std::lock_guard<std::mutex> lock(mixerLock);
    if (buffer->prev) buffer->prev->next = buffer->next;
    else if (streamsHead == buffer) streamsHead = buffer->next;
    if (buffer->next) buffer->next->prev = buffer->prev;
    buffer->prev = buffer->next = nullptr;
}

}  // namespace audio
}  // namespace platform

using namespace platform::audio;

extern "C" unsigned long long GetMixedAudioFrames(void) {
    std::lock_guard<std::mutex> lock(mixerLock);
    return mixedStreamFrames;
}

extern "C" void InitAudioDevice(void) {
    if (device != 0) {
        TraceLog(LOG_WARNING, "AUDIO: Device is already initialized");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TraceLog(LOG_WARNING, "AUDIO: Failed to initialize audio device: %s", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = kDeviceFrames;
    want.callback = Mix;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so
    // `have` is our own mixing format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        TraceLog(LOG_WARNING, "AUDIO: Failed to initialize audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_version version;
    SDL_GetVersion(&version);
    TraceLog(LOG_INFO, "AUDIO: Device initialized successfully");
    TraceLog(LOG_INFO, "AUDIO: Backend: SDL %d.%d.%d, driver \"%s\"", version.major, version.minor,
             version.patch, SDL_GetCurrentAudioDriver());
    TraceLog(LOG_INFO, "AUDIO: Format: %s, %d channels, %d Hz, %d-frame buffer (%.1f ms)",
             FormatName(have.format), have.channels, have.freq, have.samples,
             1000.0 * have.samples / have.freq);
    SDL_PauseAudioDevice(device, 0);
}

extern "C" void CloseAudioDevice(void) {
    if (device == 0) {
        TraceLog(LOG_WARNING, "AUDIO: Device could not be closed, it is not open");
        return;
    }
    // Returns once the audio thread has stopped; streams stay loaded.
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    TraceLog(LOG_INFO, "AUDIO: Device closed successfully");
}

extern "C" bool IsAudioDeviceReady(void) { return device != 0; }

extern "C" void SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> lock(mixerLock);
    masterVolume = volume > 0.0f ? volume : 0.0f;  // also NaN
}

// audio_driver.h - picks SDL's audio driver for the device a test opens.
//
// SDL reads SDL_AUDIODRIVER and the disk driver's variables when the audio
// subsystem starts, so a ScopedAudioDriver is set up before InitAudioDevice
// and puts the previous environment back when it goes away.
//
//     ScopedAudioDriver disk = ScopedAudioDriver::Disk(ScratchPath("out.raw"));
//     InitAudioDevice();   // writes what it plays to out.raw, in real time
//     ...
//     CloseAudioDevice();
//
// The disk driver writes the raw device-format samples (44.1 kHz stereo
// float here) and sleeps one buffer's time after each write, or `delayMs`
// (SDL_DISKAUDIODELAY) instead: 0 mixes flat out, to play a track through in
// no time; 1 keeps the mixer busy far faster than real time.
#ifndef ZEK_TEST_AUDIO_DRIVER_H
#define ZEK_TEST_AUDIO_DRIVER_H

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedAudioDriver {
public:
    static ScopedAudioDriver Disk(const std::string &file, const char *delayMs = nullptr) {
        ScopedAudioDriver d;
        d.Set("SDL_AUDIODRIVER", "disk");
        d.Set("SDL_DISKAUDIOFILE", file.c_str());
        d.Set("SDL_DISKAUDIODELAY", delayMs);
        return d;
    }
    // A driver name SDL does not know: the device cannot open.
    static ScopedAudioDriver Missing() {
        ScopedAudioDriver d;
        d.Set("SDL_AUDIODRIVER", kMissingDriver);
        return d;
    }
    static constexpr const char *kMissingDriver = "zek-no-such-driver";

    ScopedAudioDriver(ScopedAudioDriver &&other) noexcept : saved_(std::move(other.saved_)) {
        other.saved_.clear();
    }
    ScopedAudioDriver(const ScopedAudioDriver &) = delete;
    ScopedAudioDriver &operator=(const ScopedAudioDriver &) = delete;
    ScopedAudioDriver &operator=(ScopedAudioDriver &&) = delete;
    ~ScopedAudioDriver() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    ScopedAudioDriver() = default;
    // value NULL: unset
    void Set(const char *name, const char *value) {
        const char *old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

#endif

// Mixing the rendered notes into the finished, loopable stereo track.
//
// MixScore renders every note on its own and adds it to a dry stereo bus
// (panned) and an echo send. The echo is a ping-pong delay of a dotted eighth
// with a darkening feedback; a gentle high-pass then removes the DC of the
// narrow pulses. The track is SONG_FRAMES long and its end flows into its
// start with no click or drop in level.
#ifndef ZEK_TOOLS_MUSIC_MIXER_H
#define ZEK_TOOLS_MUSIC_MIXER_H

#include "events.h"

#include <cstdint>
#include <vector>

struct StereoTrack {
    std::vector<float> left;   // SONG_FRAMES samples each
    std::vector<float> right;
};

StereoTrack MixScore(const Score &score);

// Interleaved 16-bit samples, scaled so the loudest sample sits at `peak`
// (a fraction of full scale).
std::vector<std::int16_t> ToPcm16(const StereoTrack &track, double peak);

#endif

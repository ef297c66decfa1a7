// Mixing the rendered notes into the finished, loopable stereo track.
//
// Every note is rendered on its own and added to a dry stereo bus (panned)
// and an echo send. The echo is a ping-pong delay of a dotted eighth with a
// darkening feedback. The buses run past the song's end by a tail long enough
// for every release and echo to die away, and that tail is then added back
// onto the start: since all of this is linear, the result is exactly what a
// second time round the loop would sound like, so the end flows into the
// start with no click or drop in level. A gentle high-pass removes the DC of
// the narrow pulses last.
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

// music-gen: composes and renders the demo's soundtrack.
//
//     music-gen music.wav
//
// Writes the whole loop as a 44.1 kHz 16-bit stereo WAV (92.16 s, 48 bars at
// 125 BPM); tools/make-assets.sh encodes it to sfx/music.mp3 with LAME. The
// score is in song*.cpp, the voices in voices.cpp, the mix in mixer.cpp. The
// render uses only exact arithmetic, so the WAV has the same bytes on every
// run and machine. It prints the length and the peak it was scaled to.
#include "mixer.h"
#include "song.h"
#include "timing.h"
#include "wav.h"

#include <cstdio>
#include <string>

namespace {
constexpr double PEAK = 0.8;  // about -2 dBFS: room for the encoder's overshoot
}

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    std::string error;
    const Score score = ComposeSong(error);
    if (score.empty()) {
        std::fprintf(stderr, "music-gen: %s\n", error.c_str());
        return 1;
    }
    const std::vector<std::int16_t> pcm = ToPcm16(MixScore(score), PEAK);
    if (!WriteWav(argv[1], pcm, 2, SAMPLE_RATE, error)) {
        std::fprintf(stderr, "music-gen: %s\n", error.c_str());
        return 1;
    }
    std::printf("music-gen: %zu notes, %ld frames (%.2f s), peak %.2f of full scale\n", score.size(),
                SONG_FRAMES, double(SONG_FRAMES) / SAMPLE_RATE, PEAK);
    return 0;
}

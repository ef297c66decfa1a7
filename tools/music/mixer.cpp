// The mix: buses, ping-pong echo, DC removal, tail folding, scaling.
//
// The buses run past the song's end by a tail long enough for every release
// and echo to die away, and that tail is then added back onto the start:
// since everything before the fold is linear, the result is exactly what a
// second time round the loop would sound like, which is what makes the loop
// seamless.
#include "mixer.h"

#include "timing.h"
#include "voices.h"

namespace {

constexpr long TAIL_FRAMES = 8L * SAMPLE_RATE;
constexpr long ECHO_DELAY = 3L * SAMPLES_PER_STEP;  // a dotted eighth
constexpr double ECHO_FEEDBACK = 0.38;
constexpr double ECHO_DARKEN = 0.35;                 // one-pole low-pass coefficient
constexpr double ECHO_LEVEL = 0.55;
constexpr double DC_POLE = 0.9986;                   // ~10 Hz high-pass

struct Buses {
    std::vector<float> left, right, send;
    explicit Buses(long frames) : left(frames), right(frames), send(frames) {}
};

void AddNote(Buses &buses, const NoteEvent &note) {
    const std::vector<float> samples = RenderNote(note);
    const VoicePlacement place = PlacementOf(note.voice);
    const double toLeft = place.pan > 0.0 ? 1.0 - place.pan : 1.0;
    const double toRight = place.pan < 0.0 ? 1.0 + place.pan : 1.0;
    const long start = long(note.step) * SAMPLES_PER_STEP;
    const long frames = long(buses.left.size());
    for (std::size_t i = 0; i < samples.size() && start + long(i) < frames; ++i) {
        const double s = samples[i];
        buses.left[start + i] += float(s * toLeft);
        buses.right[start + i] += float(s * toRight);
        if (place.echo > 0.0) buses.send[start + i] += float(s * place.echo);
    }
}

// Ping-pong: the first repeat comes from the left, the next from the right.
void AddEcho(Buses &buses) {
    const long frames = long(buses.left.size());
    std::vector<float> echoLeft(frames), echoRight(frames);
    double darkLeft = 0.0, darkRight = 0.0;
    for (long n = ECHO_DELAY; n < frames; ++n) {
        const double intoLeft = buses.send[n - ECHO_DELAY] + ECHO_FEEDBACK * echoRight[n - ECHO_DELAY];
        const double intoRight = ECHO_FEEDBACK * echoLeft[n - ECHO_DELAY];
        darkLeft += ECHO_DARKEN * (intoLeft - darkLeft);
        darkRight += ECHO_DARKEN * (intoRight - darkRight);
        echoLeft[n] = float(darkLeft);
        echoRight[n] = float(darkRight);
    }
    for (long n = 0; n < frames; ++n) {
        buses.left[n] += float(ECHO_LEVEL * echoLeft[n]);
        buses.right[n] += float(ECHO_LEVEL * echoRight[n]);
    }
}

void RemoveDc(std::vector<float> &channel) {
    double previousIn = 0.0, previousOut = 0.0;
    for (float &sample : channel) {
        const double out = sample - previousIn + DC_POLE * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = float(out);
    }
}

// Adds everything past the song's end back onto its start.
std::vector<float> Fold(const std::vector<float> &channel) {
    std::vector<float> folded(channel.begin(), channel.begin() + SONG_FRAMES);
    for (long n = SONG_FRAMES; n < long(channel.size()); ++n) folded[n % SONG_FRAMES] += channel[n];
    return folded;
}

}  // namespace

StereoTrack MixScore(const Score &score) {
    Buses buses(SONG_FRAMES + TAIL_FRAMES);
    for (const NoteEvent &note : score) AddNote(buses, note);
    AddEcho(buses);
    RemoveDc(buses.left);
    RemoveDc(buses.right);
    return StereoTrack{Fold(buses.left), Fold(buses.right)};
}

std::vector<std::int16_t> ToPcm16(const StereoTrack &track, double peak) {
    double loudest = 0.0;
    for (const std::vector<float> *channel : {&track.left, &track.right})
        for (float s : *channel) loudest = s > loudest ? s : (-s > loudest ? -s : loudest);
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(track.left.size() * 2);
    for (std::size_t i = 0; i < track.left.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            const double v = (c == 0 ? track.left[i] : track.right[i]) * scale;
            const long rounded = long(v >= 0.0 ? v + 0.5 : v - 0.5);
            pcm[2 * i + c] = std::int16_t(rounded > 32767 ? 32767 : (rounded < -32768 ? -32768 : rounded));
        }
    }
    return pcm;
}

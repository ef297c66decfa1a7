// test_tracks.h - short MP3 test tracks made on the fly, in a scratch folder.
//
// A track is a sine of a whole number of cycles per channel, written as a
// 16-bit WAV and encoded with Debian's `lame` command, so looping it is
// seamless in the source and any gap, click or drift heard at the loop point
// is ours. Each track is made once per test run in a private scratch folder
// that is removed at exit.
//
// LAME does not keep the level exactly (about 3 % lower for these tones), so
// a track also carries the level its MP3 really has, measured on what
// `lame --decode` makes of it: an independent decoder.
//
//     const Track &track = MakeTrack(kStereoTrack);  // track.file: the MP3
//     const std::string capture = ScratchPath("capture.raw");
#ifndef ZEK_TEST_AUDIO_TRACKS_H
#define ZEK_TEST_AUDIO_TRACKS_H

#include <ostream>
#include <string>
#include <vector>

struct TrackRecipe {
    const char *name;         // unique: names the files
    int sampleRate;
    int channels;             // 1 or 2
    double frequency[2];      // Hz per channel (the first one for mono)
    double amplitude;         // peak, full scale = 1
    int frames;               // length of the source
    const char *lameOptions;  // bit rate mode
};

// 0.5 s, 44.1 kHz stereo: 440 Hz left, 660 Hz right (220 and 330 cycles).
extern const TrackRecipe kStereoTrack;
// 0.5 s, 32 kHz mono at 440 Hz: the mixer must resample it.
extern const TrackRecipe kMonoTrack32k;
// The stereo track again, variable bit rate (Xing tag instead of CBR).
extern const TrackRecipe kStereoTrackVbr;

// The two parts of a file whose format changes part-way (JoinTracks): 0.4 s
// of 22.05 kHz mono at 300 Hz, then 0.6 s of 44.1 kHz stereo, 500 Hz left and
// 700 Hz right. The second is encoded without an Info tag (`lame -t`), as
// the later parts of a stream dump are: with one, the tag frame would decode
// as a frame of silence in the middle. Its encoder delay and padding stay in
// and are played, by us as by other players: about 25 ms of near silence
// before its tone and 2 ms after.
extern const TrackRecipe kMonoPart22k;
extern const TrackRecipe kStereoPart44k;

struct Track {
    std::string file;        // the MP3; empty if it could not be made
    double amplitude[2];     // peak level per channel of the encoded tone
};

// Test parameters print as the track's name.
void PrintTo(const TrackRecipe *recipe, std::ostream *os);

// The MP3 for `recipe`, made on first use; fails the calling test (and
// returns an empty file name) if it cannot be made.
const Track &MakeTrack(const TrackRecipe &recipe);

// The MP3s of `parts`, in order, joined byte for byte into one file; made on
// first use. Fails the calling test (and returns "") if it cannot be made.
std::string JoinTracks(const std::string &name, const std::vector<const TrackRecipe *> &parts);

// The MP3 for `recipe` cut to the first half of its bytes, as a download
// that stopped half-way leaves it: its LAME/Info tag still gives the whole
// length. Made on first use; fails the calling test (and returns "") if it
// cannot be made.
std::string CutTrack(const TrackRecipe &recipe);

// The MP3 for `recipe` repeated byte for byte until the file holds at least
// `bytes`. With `promiseDouble` the first copy's LAME/Info tag is made to
// count twice the frames and bytes the file holds, as if a file twice as big
// had been cut at half. Made on first use; fails the calling test (and
// returns "") if it cannot be made.
std::string RepeatedTrack(const TrackRecipe &recipe, long long bytes, bool promiseDouble);

// A path in the test program's scratch folder (removed at exit).
std::string ScratchPath(const std::string &name);

#endif

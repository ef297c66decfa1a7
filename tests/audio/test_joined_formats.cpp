// A file whose format changes part-way: 22.05 kHz mono joined byte for byte
// to 44.1 kHz stereo. Each part must play at its own pitch and for its own
// length, in order, on every pass of the loop; what the mixer gets is the
// parts converted each on its own, one after the other, and at the loop point
// the first part comes back sample for sample as it first played.
#include "disk_playback.h"
#include "log_capture.h"
#include "signal_analysis.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

constexpr int kMixChannels = 2;  // the mixer's frames are stereo

constexpr double kDeviceRate = 44100.0;
constexpr int kDeviceChannels = 2;

std::string JoinedTrack() {
    return JoinTracks("mono22k-then-stereo44k", {&kMonoPart22k, &kStereoPart44k});
}

// ------------------------------------------------------------ as heard

// Which part sounds in each stretch of a capture. A window of 10 ms holds a
// whole number of cycles of every test tone (3, 5 and 7 at 300, 500 and
// 700 Hz), so each tone is measured without the others leaking in; a window
// belongs to a part when that part's tones are above half their level and
// the other part's below. Windows overlap, a hop apart.
enum class Part { None, Mono, Stereo };

struct Stretch {
    Part part;
    std::size_t first;  // frames of the capture, [first, end)
    std::size_t end;
};

constexpr std::size_t kWindow = 441;
constexpr std::size_t kHop = 147;

struct Levels {
    double mono;       // of the 300 Hz tone, on both sides
    double stereo[2];  // of the 500 Hz tone on the left, the 700 Hz one on the right
};

std::vector<Stretch> PartsHeard(const std::vector<float> &capture, const Levels &expected) {
    const std::size_t frames = capture.size() / kDeviceChannels;
    const std::vector<float> side[2] = {ChannelOf(capture, kDeviceChannels, 0, 0, frames),
                                        ChannelOf(capture, kDeviceChannels, 1, 0, frames)};
    const double monoHz = kMonoPart22k.frequency[0];
    const double stereoHz[2] = {kStereoPart44k.frequency[0], kStereoPart44k.frequency[1]};
    std::vector<Stretch> stretches;
    for (std::size_t at = 0; at + kWindow <= frames; at += kHop) {
        auto level = [&](int c, double frequency, double of) {
            return MeasureTone(side[c], at, kWindow, frequency, kDeviceRate).amplitude / of;
        };
        const double mono[2] = {level(0, monoHz, expected.mono), level(1, monoHz, expected.mono)};
        const double stereo[2] = {level(0, stereoHz[0], expected.stereo[0]),
                                  level(1, stereoHz[1], expected.stereo[1])};
        // Each stereo tone on its own side only (a window across an edge
        // leaks a little of one tone into the other's measure).
        const bool apart = level(0, stereoHz[1], expected.stereo[1]) < 0.25 &&
                           level(1, stereoHz[0], expected.stereo[0]) < 0.25;
        const bool monoOn = mono[0] > 0.5 && mono[1] > 0.5, monoOff = mono[0] < 0.5 && mono[1] < 0.5;
        const bool stereoOn = stereo[0] > 0.5 && stereo[1] > 0.5 && apart;
        const bool stereoOff = stereo[0] < 0.5 && stereo[1] < 0.5;
        const Part part = monoOn && stereoOff ? Part::Mono : stereoOn && monoOff ? Part::Stereo : Part::None;
        // A stretch runs from the centre of its first window to a hop past
        // the centre of its last one: each edge lands less than a hop after
        // the tone crosses half its level, so a length is right to a hop.
        const std::size_t centre = at + kWindow / 2;
        if (!stretches.empty() && stretches.back().part == part) stretches.back().end = centre + kHop;
        else stretches.push_back(Stretch{part, centre, centre + kHop});
    }
    return stretches;
}

std::string Describe(const std::vector<Stretch> &stretches) {
    static const char *const names[] = {"quiet", "mono", "stereo"};
    std::ostringstream text;
    for (const Stretch &s : stretches)
        text << names[int(s.part)] << " " << double(s.end - s.first) / kDeviceRate * 1000.0 << " ms\n";
    return text.str();
}

TEST(JoinedFormats, EachPartPlaysAtItsOwnPitchForItsOwnLengthInOrderOnEveryPass) {
    const std::string joined = JoinedTrack();
    const Track &mono = MakeTrack(kMonoPart22k);
    const Track &stereo = MakeTrack(kStereoPart44k);
    ASSERT_FALSE(joined.empty());

    // A pass is about 1.03 s: the capture holds two whole passes and the
    // first part a third time, so two loop points.
    const Played played = PlayThroughDisk(joined, 20.0, 2.6);
    ASSERT_TRUE(played.deviceReady) << played.log;
    EXPECT_TRUE(played.playingThroughout);

    const double volume = 0.5 * 0.6875 * 0.5;  // music x the pan law at the centre x master
    const Levels expected = {volume * mono.amplitude[0],
                             {volume * stereo.amplitude[0], volume * stereo.amplitude[1]}};
    const std::vector<Stretch> stretches = PartsHeard(played.capture, expected);
    const std::string heard = Describe(stretches);
    // Leave out the quiet before the music starts, and between the parts.
    std::vector<Stretch> parts;
    for (const Stretch &s : stretches)
        if (s.part != Part::None) parts.push_back(s);

    // In order, from the start: mono, stereo, mono, stereo, mono, ...
    ASSERT_GE(parts.size(), 5u) << heard;
    for (std::size_t i = 0; i < parts.size(); ++i)
        ASSERT_EQ(parts[i].part, i % 2 == 0 ? Part::Mono : Part::Stereo) << "part " << i << "\n" << heard;

    // The last one heard is cut short by the unload, and the first one's
    // start is unknown if it began in the very first window.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i) + "\n" + heard);
        const TrackRecipe &recipe = parts[i].part == Part::Mono ? kMonoPart22k : kStereoPart44k;
        const double seconds = double(parts[i].end - parts[i].first) / kDeviceRate;
        // Each edge is found to within a hop (3.3 ms).
        if (parts[i].first != kWindow / 2) {
            EXPECT_NEAR(seconds, double(recipe.frames) / recipe.sampleRate, 0.006) << "length (s)";
        }

        // Pitch on each side, clear of the edges.
        const std::size_t margin = std::size_t(0.02 * kDeviceRate);
        for (int c = 0; c < kDeviceChannels; ++c) {
            const std::vector<float> x =
                ChannelOf(played.capture, kDeviceChannels, c, parts[i].first + margin, parts[i].end - margin);
            const double frequency = recipe.frequency[recipe.channels == 1 ? 0 : c];
            EXPECT_NEAR(ZeroCrossingFrequency(x, kDeviceRate), frequency, 0.002 * frequency)
                << "pitch (Hz), channel " << c;
        }

        // The loop point adds no quiet of its own: from the end of the
        // stereo part to the mono one there is only the encoder's padding
        // (83 frames, 2 ms). Within a pass the stereo part's encoder delay
        // (1105 frames, 25 ms) comes first.
        if (parts[i].part == Part::Stereo) {
            const double gap = double(parts[i + 1].first - parts[i].end) / kDeviceRate;
            EXPECT_LT(gap, 0.010) << "quiet at the loop point (s)";
        }
    }
}

// ------------------------------------------------------------ as decoded

// The mixer's frames of a whole file, read `piece` frames at a time, as the
// stream's slots take them: once through, or looping until `frames`.
std::vector<float> Decode(const std::string &file, bool looping, std::size_t frames, int piece) {
    std::vector<float> out;
    Music music = LoadMusicStream(file.c_str());
    if (!music.ctxData) {
        ADD_FAILURE() << file << " does not load";
        return out;
    }
    music.looping = looping;
    std::vector<float> buffer(std::size_t(piece) * kMixChannels);
    while (!looping || out.size() < frames * kMixChannels) {
        const int got = ReadMusicStreamFrames(music, buffer.data(), piece);
        out.insert(out.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(got) * kMixChannels);
        if (got < piece) break;
    }
    if (looping) out.resize(frames * kMixChannels);
    UnloadMusicStream(music);
    return out;
}

// The first frame where the two differ by more than `tolerance`, or the
// shorter length.
std::size_t FirstDifference(const std::vector<float> &a, const std::vector<float> &b, double tolerance) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && std::fabs(double(a[i]) - b[i]) <= tolerance) ++i;
    return i / kMixChannels;
}

TEST(JoinedFormats, DecodesToItsPartsConvertedEachOnItsOwnOneAfterTheOtherOnEveryPass) {
    const std::string joined = JoinedTrack();
    ASSERT_FALSE(joined.empty());
    // Pieces of an odd size, so that part boundaries and the loop point fall
    // inside a read.
    const int piece = 1000;
    const std::vector<float> mono = Decode(MakeTrack(kMonoPart22k).file, false, 0, piece);
    const std::vector<float> stereo = Decode(MakeTrack(kStereoPart44k).file, false, 0, piece);
    // 22.05 kHz: two mixer frames per source frame.
    ASSERT_EQ(mono.size(), std::size_t(2 * kMonoPart22k.frames) * kMixChannels);
    ASSERT_GT(stereo.size(), std::size_t(kStereoPart44k.frames) * kMixChannels);

    std::vector<float> pass = mono;
    pass.insert(pass.end(), stereo.begin(), stereo.end());
    const std::size_t passFrames = pass.size() / kMixChannels;

    LogCapture log;
    const std::vector<float> once = Decode(joined, false, 0, piece);
    const std::vector<float> looped = Decode(joined, true, 2 * passFrames + passFrames / 2, piece);
    log.Stop();

    // libmpg123's float output may differ in the last bit from one decode of
    // the same frames to another (by up to 2e-7: a fresh handle, one reopened,
    // a part inside the joined file); a frame lost, doubled or converted
    // wrong differs by far more.
    const double rounding = 1e-6;
    EXPECT_EQ(once.size(), pass.size()) << "frames once through";
    EXPECT_EQ(FirstDifference(once, pass, rounding), passFrames)
        << "first frame that differs, of " << passFrames;

    // After each loop point the same again.
    std::vector<float> passes;
    for (int k = 0; k < 3; ++k) passes.insert(passes.end(), pass.begin(), pass.end());
    passes.resize(looped.size());
    EXPECT_EQ(FirstDifference(looped, passes, rounding), looped.size() / kMixChannels)
        << "first frame that differs, of " << looped.size() / kMixChannels << "; a pass is " << passFrames;

    // The change is logged where it is first met, once per decoder: not at
    // the loop point, nor on later passes.
    EXPECT_EQ(log.Matching("INFO: STREAM: [" + joined + "] MP3 goes on at 44100 Hz, 2 channel(s)").size(), 2u)
        << log.All();
    EXPECT_EQ(log.Matching("MP3 goes on at 22050 Hz").size(), 0u) << log.All();
}

// ------------------------------------------------------------ as loaded

TEST(JoinedFormats, LoadsAsItsFirstPart) {
    const std::string joined = JoinedTrack();
    ASSERT_FALSE(joined.empty());
    LogCapture log;
    Music music = LoadMusicStream(joined.c_str());
    const Music loaded = music;
    UnloadMusicStream(music);
    log.Stop();

    EXPECT_NE(loaded.ctxData, nullptr) << log.All();
    EXPECT_EQ(loaded.stream.sampleRate, unsigned(kMonoPart22k.sampleRate));
    EXPECT_EQ(loaded.stream.channels, unsigned(kMonoPart22k.channels));
    EXPECT_EQ(loaded.frameCount, unsigned(kMonoPart22k.frames));
    const std::string loadLine = "INFO: STREAM: MP3 at 22050 Hz, 1 channel(s), 0:00.400 long (8820 frames)";
    EXPECT_EQ(log.Matching(loadLine).size(), 1u) << log.All();
}

}  // namespace

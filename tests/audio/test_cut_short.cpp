// MP3 files cut short, whose LAME/Info tag still gives the whole length.
//
// A file cut to half its bytes must be logged, and reported in frameCount,
// at the length it really plays for (what decoding it through gives), with
// one warning that it ends before its tag says; it plays to where its data
// ends and loops from there. A whole file keeps its exact length line and no
// warning. A file too big to walk at load (over 16 MiB) has its length
// estimated, and says so.
#include "disk_playback.h"
#include "files.h"
#include "log_capture.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMixChannels = 2;

// "m:ss.mmm", as the load line gives a length: the nearest millisecond.
std::string Length(unsigned frames, unsigned rate) {
    const long long ms = std::llround(double(frames) * 1000.0 / rate);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}

std::string LengthLine(const TrackRecipe &recipe, const std::string &length, unsigned frames) {
    return "INFO: STREAM: MP3 at " + std::to_string(recipe.sampleRate) + " Hz, " +
           std::to_string(recipe.channels) + " channel(s), " + length + " long (" + std::to_string(frames) +
           " frames)";
}

// Every mixer frame of `music` from where its decoder stands, `piece` at a
// time: through to its end, or `frames` of them looping.
std::vector<float> Decode(Music music, bool looping, std::size_t frames) {
    music.looping = looping;
    const int piece = 1000;  // odd, so that the end falls inside a read
    std::vector<float> out, buffer(std::size_t(piece) * kMixChannels);
    while (!looping || out.size() < frames * kMixChannels) {
        const int got = ReadMusicStreamFrames(music, buffer.data(), piece);
        out.insert(out.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(got) * kMixChannels);
        if (got < piece) break;
    }
    if (looping) out.resize(frames * kMixChannels);
    return out;
}

// ------------------------------------------------------------ the length

enum class Kind {
    Whole,     // its tag's length is the source's
    Untagged,  // no tag: the encoder's delay and padding play too
    Cut,       // to half its bytes
};

struct LengthCase {
    const char *name;
    const TrackRecipe *track;
    Kind kind;
};

void PrintTo(const LengthCase &c, std::ostream *os) { *os << c.name; }

class LoadedLength : public testing::TestWithParam<LengthCase> {};

TEST_P(LoadedLength, IsWhatItPlaysForAndACutFileWarnsOnce) {
    const TrackRecipe &recipe = *GetParam().track;
    const bool cut = GetParam().kind == Kind::Cut;
    const std::string file = cut ? CutTrack(recipe) : MakeTrack(recipe).file;
    ASSERT_FALSE(file.empty());

    LogCapture log;
    Music music = LoadMusicStream(file.c_str());
    const std::vector<std::string> loadLines = log.Stop();
    ASSERT_NE(music.ctxData, nullptr) << log.All();
    LogCapture playLog;
    const std::vector<float> decoded = Decode(music, false, 0);
    UnloadMusicStream(music);
    const std::vector<std::string> playLines = playLog.Stop();

    // What decoding gives, at the track's own rate.
    const std::size_t mixed = decoded.size() / kMixChannels;
    EXPECT_EQ(mixed, MixerFrames(music.frameCount, unsigned(recipe.sampleRate)))
        << "mixer frames decoded; frameCount " << music.frameCount;
    switch (GetParam().kind) {
    case Kind::Whole: EXPECT_EQ(music.frameCount, unsigned(recipe.frames)); break;
    case Kind::Untagged: EXPECT_GT(music.frameCount, unsigned(recipe.frames)); break;
    case Kind::Cut:
        // Half the bytes hold about half the frames.
        EXPECT_NEAR(double(music.frameCount), recipe.frames / 2.0, 2.0 * 1152) << "frames";
        break;
    }

    const std::string length = Length(music.frameCount, unsigned(recipe.sampleRate));
    EXPECT_EQ(Grep(loadLines, LengthLine(recipe, length, music.frameCount)).size(), 1u) << log.All();
    const std::vector<std::string> warnings = Grep(loadLines, "WARNING");
    if (cut) {
        ASSERT_EQ(warnings.size(), 1u) << log.All();
        EXPECT_EQ(warnings[0], "WARNING: STREAM: [" + file + "] MP3 is cut short: its header gives " +
                                   Length(unsigned(recipe.frames), unsigned(recipe.sampleRate)) +
                                   ", its data ends at " + length);
    } else {
        EXPECT_TRUE(warnings.empty()) << log.All();
    }
    // Nothing more when decoding reaches the end.
    EXPECT_TRUE(Grep(playLines, "WARNING").empty()) << playLog.All();
}

INSTANTIATE_TEST_SUITE_P(Files, LoadedLength,
                         testing::Values(LengthCase{"Whole", &kStereoTrack, Kind::Whole},
                                         LengthCase{"WholeVbr", &kStereoTrackVbr, Kind::Whole},
                                         LengthCase{"WithoutATag", &kStereoPart44k, Kind::Untagged},
                                         LengthCase{"CutInHalf", &kStereoTrack, Kind::Cut},
                                         LengthCase{"CutInHalfVbr", &kStereoTrackVbr, Kind::Cut},
                                         LengthCase{"CutInHalfMono32k", &kMonoTrack32k, Kind::Cut}),
                         [](const testing::TestParamInfo<LengthCase> &info) {
                             return std::string(info.param.name);
                         });

// 479999 frames at 8 kHz are 59.999875 s: the nearest millisecond is a
// whole minute, which reads as one, not as "0:60.000".
TEST(LoadedLength, JustUnderAMinuteReadsAsAWholeMinute) {
    static const TrackRecipe kMinute = {"mono8k-minute", 8000, 1, {400.0, 0.0}, 0.5, 479999, "-b 32"};
    const std::string file = MakeTrack(kMinute).file;
    ASSERT_FALSE(file.empty());
    LogCapture log;
    Music music = LoadMusicStream(file.c_str());
    const std::vector<std::string> lines = log.Stop();
    UnloadMusicStream(music);
    ASSERT_EQ(music.frameCount, 479999u) << log.All();
    EXPECT_EQ(Grep(lines, LengthLine(kMinute, "1:00.000", 479999)).size(), 1u) << log.All();
}

// ------------------------------------------------------------ playing it

class CutFile : public testing::TestWithParam<const TrackRecipe *> {};

TEST_P(CutFile, PlaysToWhereItsDataEndsAndLoopsFromThere) {
    const std::string file = CutTrack(*GetParam());
    ASSERT_FALSE(file.empty());

    // Through the device, once.
    const PlayedOnce played = PlayOnceThrough(file);
    ASSERT_TRUE(played.deviceReady) << played.log;
    const unsigned frames = played.loaded.frameCount;
    EXPECT_LT(frames, unsigned(GetParam()->frames));
    EXPECT_TRUE(played.stoppedAtTheEnd);
    EXPECT_EQ(played.mixedFrames, frames) << "frames the mixer played";

    // Looping, as the buffers get it: a pass is the real length, and the
    // next one the same again (libmpg123 may differ in the last bit after a
    // seek; a frame lost or a gap differs by far more).
    LogCapture log;
    Music music = LoadMusicStream(file.c_str());
    const std::vector<float> looped = Decode(music, true, 2 * std::size_t(frames) + 1000);
    UnloadMusicStream(music);
    log.Stop();
    std::size_t differ = 0;
    for (std::size_t i = 0; i < (std::size_t(frames) + 1000) * kMixChannels; ++i)
        differ += std::fabs(looped[i] - looped[i + std::size_t(frames) * kMixChannels]) > 1e-6f ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "samples of the second pass unlike the first, of " << frames;
    EXPECT_EQ(Grep(log.Stop(), "WARNING").size(), 1u) << log.All();
}

// Only tracks at the mixer's rate: a pass is then a whole number of frames.
INSTANTIATE_TEST_SUITE_P(Files, CutFile, testing::Values(&kStereoTrack, &kStereoTrackVbr),
                         [](const testing::TestParamInfo<const TrackRecipe *> &info) {
                             std::string name = info.param->name;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// ------------------------------------------------------------ huge files

struct HugeCase {
    const char *name;
    const TrackRecipe *track;  // 192 kbit/s at 44.1 kHz
    bool promiseDouble;        // the tag counts twice what there is
};

void PrintTo(const HugeCase &c, std::ostream *os) { *os << c.name; }

class HugeFile : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeFile, HasItsLengthEstimatedNotWalkedAtLoad) {
    const HugeCase &c = GetParam();
    const std::string file = RepeatedTrack(*c.track, 20LL << 20, c.promiseDouble);
    ASSERT_FALSE(file.empty());

    LogCapture log;
    Music music = LoadMusicStream(file.c_str());
    UnloadMusicStream(music);
    const std::vector<std::string> lines = log.Stop();
    ASSERT_NE(music.ctxData, nullptr) << log.All();

    // Each MPEG frame of 1152 samples takes 627 bytes (144 x 192000 / 44100,
    // rounded up or down); the tag frames and the copies' encoder delay and
    // padding count for a few per cent.
    const double frames = double(FileSize(file)) / (144.0 * 192000 / 44100) * 1152;
    EXPECT_NEAR(music.frameCount, frames, 0.05 * frames);

    const std::string length = "about " + Length(music.frameCount, 44100);
    EXPECT_EQ(Grep(lines, LengthLine(*c.track, length, music.frameCount)).size(), 1u) << log.All();
    const std::vector<std::string> warnings = Grep(lines, "WARNING");
    if (c.promiseDouble) {
        ASSERT_EQ(warnings.size(), 1u) << log.All();
        EXPECT_NE(warnings[0].find("] MP3 is cut short: its header gives "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(", its data ends at " + length), std::string::npos) << warnings[0];
    } else {
        EXPECT_TRUE(warnings.empty()) << log.All();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HugeFile,
                         testing::Values(HugeCase{"CutShort", &kStereoTrack, true},
                                         HugeCase{"WithoutATag", &kStereoPart44k, false}),
                         [](const testing::TestParamInfo<HugeCase> &info) { return std::string(info.param.name); });

}  // namespace

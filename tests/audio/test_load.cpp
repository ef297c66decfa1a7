// Loading music: the track's length, and files that are not music.
//
// The length must be the encoded track's own (the source's frame count, the
// encoder's delay and padding not counted), and decoding it through to the
// end must hand the mixer exactly that much, converted to 44.1 kHz. A file
// that cannot be played gives a warning naming it and an empty Music that
// every call accepts, with or without an audio device.
#include "audio_driver.h"
#include "disk_playback.h"
#include "log_capture.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// ------------------------------------------------------------ track length

class TrackLength : public testing::TestWithParam<const TrackRecipe *> {};

// Loads the track once and plays it through to its end, then checks the Music as loaded against
// the recipe and the frame count the mixer received against the track's own frames converted to
// the device rate.
TEST_P(TrackLength, IsTheSourceLengthAndPlaysThroughToExactlyThatMuch) {
    const TrackRecipe &recipe = *GetParam();
    const Track &track = MakeTrack(recipe);
    ASSERT_FALSE(track.file.empty());

    // loaded refers into played, so it stays valid only as long as played does.
    const PlayedOnce played = PlayOnceThrough(track.file);
    const Music &loaded = played.loaded;

    ASSERT_TRUE(played.deviceReady) << played.log;
    EXPECT_EQ(loaded.frameCount, unsigned(recipe.frames));
    EXPECT_EQ(loaded.stream.sampleRate, unsigned(recipe.sampleRate));
    EXPECT_EQ(loaded.stream.channels, unsigned(recipe.channels));
    EXPECT_TRUE(loaded.looping);
    EXPECT_EQ(loaded.ctxType, MUSIC_AUDIO_MP3);
    EXPECT_NE(loaded.ctxData, nullptr);
    EXPECT_EQ(Grep(played.lines, "INFO: FILEIO: [" + track.file + "] Music file loaded successfully").size(),
              1u)
        << played.log;

    // A track that does not loop stops by itself after its last frame.
    EXPECT_TRUE(played.stoppedAtTheEnd);
    EXPECT_EQ(played.mixedFrames, MixerFrames(unsigned(recipe.frames), unsigned(recipe.sampleRate)))
        << "frames the mixer played, at 44.1 kHz";
}

INSTANTIATE_TEST_SUITE_P(Encodings, TrackLength,
                         testing::Values(&kStereoTrack, &kMonoTrack32k, &kStereoTrackVbr),
                         [](const testing::TestParamInfo<const TrackRecipe *> &info) {
                             // Test names allow only letters, digits and underscores, so each '-'
                             // in a recipe name becomes '_' (say "a-b" gives "a_b").
                             std::string name = info.param->name;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// --------------------------------------------------------------- bad files

enum class BadFile { Missing, Empty, RandomBytes };

// withDevice picks the driver the test installs: the disk driver when true, the missing driver
// when false.
struct BadFileCase {
    BadFile kind;
    bool withDevice;
};

// Missing gives a path that is never created, Empty a zero-length file, RandomBytes 64 KiB of
// noise. The fixed seed writes the same bytes on every run.
std::string MakeBadFile(BadFile kind) {
    switch (kind) {
    case BadFile::Missing: return ScratchPath("no-such-music.mp3");
    case BadFile::Empty: {
        const std::string path = ScratchPath("empty.mp3");
        std::FILE *f = std::fopen(path.c_str(), "wb");
        if (f) std::fclose(f);
        return path;
    }
    case BadFile::RandomBytes: {
        const std::string path = ScratchPath("noise.mp3");
        std::mt19937 random(2024);
        std::FILE *f = std::fopen(path.c_str(), "wb");
        // Checking f in the loop condition means a failed open writes nothing. Each draw keeps
        // only its low byte.
        for (int i = 0; f && i < 64 * 1024; ++i) std::fputc(int(random() & 0xff), f);
        if (f) std::fclose(f);
        return path;
    }
    }
    // Reached only for a value outside the enum.
    return "";
}

void PrintTo(const BadFileCase &c, std::ostream *os) {
    // Indexed by the enum's value, so this table must follow the enum's order; the same holds in
    // BadFileName.
    static const char *const kinds[] = {"missing file", "empty file", "random bytes"};
    *os << kinds[int(c.kind)] << (c.withDevice ? ", device open" : ", no device");
}

std::string BadFileName(const testing::TestParamInfo<BadFileCase> &info) {
    static const char *const kinds[] = {"Missing", "Empty", "RandomBytes"};
    return std::string(kinds[int(info.param.kind)]) + (info.param.withDevice ? "_WithDevice" : "_NoDevice");
}

class BadMusicFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadMusicFile, WarnsNamingTheFileAndEveryCallAcceptsTheResult) {
    const std::string path = MakeBadFile(GetParam().kind);
    // The disk driver writing to /dev/null opens a real device whose output is thrown away.
    ScopedAudioDriver driver = GetParam().withDevice ? ScopedAudioDriver::Disk("/dev/null")
                                                     : ScopedAudioDriver::Missing();
    InitAudioDevice();
    const bool ready = IsAudioDeviceReady();

    // Loading, use and unloading are each captured on their own, so each phase's lines are checked
    // apart from the others.
    LogCapture loadLog;
    Music music = LoadMusicStream(path.c_str());
    loadLog.Stop();

    LogCapture useLog;
    SetMusicVolume(music, 0.5f);
    PlayMusicStream(music);
    UpdateMusicStream(music);
    const bool playing = IsMusicStreamPlaying(music);
    StopMusicStream(music);
    useLog.Stop();

    LogCapture unloadLog;
    UnloadMusicStream(music);
    unloadLog.Stop();
    // Closing a device that never opened logs a warning, so the close runs only when the device is
    // ready.
    if (ready) CloseAudioDevice();

    EXPECT_EQ(ready, GetParam().withDevice);
    const std::vector<std::string> &lines = loadLog.Stop();
    ASSERT_EQ(lines.size(), 1u) << loadLog.All();
    // An rfind at position 0 returning 0 means the line starts with "WARNING: ".
    EXPECT_EQ(lines[0].rfind("WARNING: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];

    EXPECT_EQ(music.stream.buffer, nullptr);
    EXPECT_EQ(music.ctxData, nullptr);
    EXPECT_EQ(music.frameCount, 0u);
    EXPECT_FALSE(playing);
    EXPECT_TRUE(useLog.Stop().empty()) << useLog.All();
    // Unloading the empty Music must log this one line and nothing more.
    EXPECT_EQ(unloadLog.All(), "INFO: STREAM: Unloaded audio stream data from RAM\n");
}

// The three kinds of bad file, each with and without a device.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMusicFile,
    testing::Values(BadFileCase{BadFile::Missing, true}, BadFileCase{BadFile::Empty, true},
                    BadFileCase{BadFile::RandomBytes, true}, BadFileCase{BadFile::Missing, false},
                    BadFileCase{BadFile::Empty, false}, BadFileCase{BadFile::RandomBytes, false}),
    BadFileName);

}  // namespace

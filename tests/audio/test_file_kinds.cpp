// LoadMusicStream on names that are not regular files: a FIFO with no
// writer, a directory, a socket, /dev/null and /dev/zero each give the empty
// Music at once, with one WARNING naming the file and saying what it is; a
// symlink to an MP3 loads it and plays it through to its own length.
#include "log_capture.h"
#include "scratch_dir.h"
#include "file_kinds.h"
#include "test_tracks.h"

#include "platform.h"
#include "platform_stats.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

class MusicFromSpecialFile : public testing::TestWithParam<SpecialFileCase> {};

TEST_P(MusicFromSpecialFile, IsEmptyAtOnceWithAWarningSayingWhatItIs) {
    const SpecialFileCase c = GetParam();
    const ScratchDir dir("kinds");
    const std::string path = PlaceSpecialFile(dir, "music.mp3", c.what);
    ASSERT_FALSE(path.empty());

    FifoWatchdog watchdog(path);
    LogCapture log;
    Music music = LoadMusicStream(path.c_str());
    const std::vector<std::string> warnings = log.Matching("WARNING");
    EXPECT_FALSE(watchdog.Stop()) << "the load blocked on the FIFO";

    EXPECT_EQ(music.stream.buffer, nullptr);
    EXPECT_EQ(music.ctxData, nullptr);
    EXPECT_EQ(music.frameCount, 0u);
    ASSERT_EQ(warnings.size(), 1u) << log.All();
    EXPECT_NE(warnings[0].find("[" + path + "]"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::string("not a regular file (") + c.kind + ")"), std::string::npos)
        << warnings[0];
    UnloadMusicStream(music);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MusicFromSpecialFile, testing::ValuesIn(kSpecialFiles),
                         [](const testing::TestParamInfo<SpecialFileCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(MusicFromSymlink, LoadsAndPlaysTheFileItPointsTo) {
    const Track &track = MakeTrack(kStereoTrack);
    ASSERT_FALSE(track.file.empty());
    const ScratchDir dir("kinds");
    const std::string link = dir.File("music.mp3");
    ASSERT_EQ(symlink(track.file.c_str(), link.c_str()), 0);

    LogCapture log;
    Music music = LoadMusicStream(link.c_str());
    const std::vector<std::string> warnings = log.Matching("WARNING");
    ASSERT_NE(music.ctxData, nullptr) << log.All();
    EXPECT_TRUE(warnings.empty()) << log.All();
    EXPECT_EQ(music.frameCount, unsigned(kStereoTrack.frames));

    // Decoded through the one descriptor the load opened, to the end.
    music.looping = false;
    std::vector<float> frames(2 * (kStereoTrack.frames + 4096));
    const int got = ReadMusicStreamFrames(music, frames.data(), kStereoTrack.frames + 4096);
    EXPECT_EQ(got, kStereoTrack.frames);
    UnloadMusicStream(music);
}

}  // namespace

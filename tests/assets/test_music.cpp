// The committed soundtrack, sfx/music.mp3, decoded gaplessly as the demo
// plays it: 44.1 kHz stereo, 60 to 120 s, small enough to ship, never at
// full scale, and looping without a seam (the same level across the join and
// no click from the last sample to the first).
#include "files.h"
#include "loop_seam.h"
#include "mp3_track.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Soundtrack : public testing::Test {
protected:
    static void SetUpTestSuite() { track_ = new DecodedTrack(DecodeMp3(SourcePath("sfx/music.mp3"))); }
    static void TearDownTestSuite() { delete track_; }
    void SetUp() override { ASSERT_TRUE(track_->error.empty()) << track_->error; }
    static DecodedTrack *track_;
};
DecodedTrack *Soundtrack::track_ = nullptr;

TEST_F(Soundtrack, IsStereoAt44100Hz) {
    EXPECT_EQ(track_->rate, 44100);
    EXPECT_EQ(track_->channels, 2);
}

TEST_F(Soundtrack, RunsOneToTwoMinutesAndShipsSmall) {
    std::printf("%.3f s, %ld frames\n", track_->seconds(), track_->frames());
    EXPECT_GE(track_->seconds(), 60.0);
    EXPECT_LE(track_->seconds(), 120.0);
    const long long bytes = FileSize(SourcePath("sfx/music.mp3"));
    EXPECT_LT(bytes, 2500LL * 1024);
}

TEST_F(Soundtrack, NeverReachesFullScale) {
    float peak = 0.0f;
    for (float s : track_->samples) peak = std::max(peak, std::fabs(s));
    std::printf("peak %.1f dBFS\n", 20.0 * std::log10(peak));
    EXPECT_LT(peak, 0.98f);
    EXPECT_GT(peak, 0.25f) << "suspiciously quiet";
}

TEST_F(Soundtrack, LoopsWithoutASeam) {
    const LoopSeam seam = MeasureLoopSeam(track_->samples, track_->channels, track_->rate / 10);
    std::printf("level across the join %.2f dB, jump %.4f (typical step %.4f)\n",
                seam.levelDifferenceDb, seam.jump, seam.typicalStep);
    EXPECT_LE(seam.levelDifferenceDb, 3.0);
    EXPECT_LE(seam.jump, seam.typicalStep);
}

}  // namespace

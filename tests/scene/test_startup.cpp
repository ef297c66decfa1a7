// main() against the recording platform: the start-up order, the loop's
// test-first shape, and one pass's order (frame time, music refill, frame).
// main() is linked into this test as DemoMain.
#include "phases.h"
#include "record.h"

#include <gtest/gtest.h>

#include <vector>

int DemoMain(int, char **);

namespace {

std::size_t IndexOf(const std::vector<CallKind> &kinds, CallKind kind, std::size_t from = 0) {
    for (std::size_t i = from; i < kinds.size(); ++i)
        if (kinds[i] == kind) return i;
    return kinds.size();
}

TEST(Startup, OrderOfSetUpThenNoFrameWhenClosedAtOnce) {
    ResetRecording();
    SetRecordedCloseAfter(0);
    EXPECT_EQ(DemoMain(0, nullptr), 0);
    const std::vector<RecordedCall> &calls = Recorded();
    const std::vector<CallKind> expected = {
        CallKind::SetConfigFlags,  CallKind::InitWindow,      CallKind::InitAudioDevice,
        CallKind::SetMasterVolume, CallKind::LoadTexture,     CallKind::LoadShader,
        CallKind::LoadImage,       CallKind::LoadMusicStream, CallKind::LoadRenderTexture,
        CallKind::SetMusicVolume,  CallKind::PlayMusicStream, CallKind::WindowShouldClose};
    ASSERT_EQ(RecordedKinds(), expected);
    EXPECT_EQ(calls[0].i[0], 64);
    EXPECT_EQ(calls[1].i[0], 1224);
    EXPECT_EQ(calls[1].i[1], 672);
    EXPECT_EQ(calls[1].text, "- ZEK 2024 OUTRO -");
    EXPECT_EQ(calls[3].f[0], 0.5f);
    EXPECT_EQ(calls[4].text, "gfx/t_star.png");
    EXPECT_EQ(calls[5].text, "(null)|gfx/crt.fs");
    EXPECT_EQ(calls[6].text, "gfx/t_font.png");
    EXPECT_EQ(calls[7].text, "sfx/music.mp3");
    EXPECT_EQ(calls[8].i[0], 1224);
    EXPECT_EQ(calls[8].i[1], 672);
    EXPECT_EQ(calls[9].f[0], 0.5f);
}

TEST(Startup, EachPassReadsTimeAdvancesRefillsAndDraws) {
    spinAngle = scrollOffset = logoAngle = waveAngle = 0.0f;
    ResetRecording();
    SetRecordedCloseAfter(3);
    SetRecordedFrameTimes({0.0f, 1.0f / 60.0f, 2.0f / 60.0f});
    EXPECT_EQ(DemoMain(0, nullptr), 0);
    const std::vector<CallKind> kinds = RecordedKinds();
    std::size_t at = IndexOf(kinds, CallKind::WindowShouldClose);
    for (int pass = 0; pass < 3; ++pass) {
        const std::size_t time = IndexOf(kinds, CallKind::GetFrameTime, at);
        const std::size_t refill = IndexOf(kinds, CallKind::UpdateMusicStream, time);
        const std::size_t frame = IndexOf(kinds, CallKind::BeginTextureMode, refill);
        const std::size_t end = IndexOf(kinds, CallKind::EndDrawing, frame);
        ASSERT_LT(end, kinds.size()) << pass;
        EXPECT_EQ(time, at + 1);
        at = IndexOf(kinds, CallKind::WindowShouldClose, end);
        EXPECT_EQ(at, end + 1);
    }
    EXPECT_EQ(IndexOf(kinds, CallKind::GetFrameTime, at), kinds.size());  // no fourth pass
    EXPECT_EQ(logoAngle, 3.0f);  // factors 0, 1 and 2
}

}  // namespace

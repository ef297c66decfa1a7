// main() against the recording platform: the start-up order, the loop's
// test-first shape, one pass's order (frame time, music refill, frame), and
// the stars of a pass placed and turned by that pass's advanced phases.
// main() is linked into this test as DemoMain.
#include "phases.h"
#include "record.h"
#include "scene_helpers.h"
#include "star_field.h"
#include "star_update.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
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

void ResetPhases() {
    spinAngle = scrollOffset = logoAngle = waveAngle = 0.0f;
    for (float &a : layerAngle) a = 0.0f;
}

TEST(Startup, EachPassReadsTimeAdvancesRefillsAndDraws) {
    ResetPhases();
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

// Within a pass the phases advance before the stars move: every star sprite
// of the last frame sits where its orbit and the layer angles after the last
// advance put it, and is turned by the spin after it. Nothing advances after
// the last pass, so those are the phases main() leaves behind. Long frames
// (factors 15 and 60) move every layer by degrees from pass to pass, so stars
// placed with the angles of the pass before land pixels away.
TEST(Startup, StarsOfAPassArePlacedAndTurnedByThatPassesAdvance) {
    ResetPhases();
    ResetRecording();
    SetRecordedCloseAfter(2);
    SetRecordedFrameTimes({0.25f, 1.0f});
    EXPECT_EQ(DemoMain(0, nullptr), 0);
    ASSERT_EQ(spinAngle, 37.5f);  // 0.5 degrees per 60 Hz frame, 75 frames' worth

    const std::vector<RecordedCall> &calls = Recorded();
    std::size_t at = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == CallKind::BeginTextureMode) at = i;  // the last frame's
    ASSERT_LT(at, calls.size());

    // The frame's star sprites in drawing order: per layer its share of stars
    // plain, then two flare sprites for each lit one among them.
    struct Expected {
        int layer, j;
    };
    std::vector<Expected> stars;
    const int drawn[STAR_LAYERS] = {2000, 1600, 1000, 600};
    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        for (int j = 0; j < drawn[layer]; ++j) stars.push_back({layer, j});
        for (int j = 0; j < drawn[layer]; ++j)
            if (starOrbits[layer][j].flare > 0.0f) {
                stars.push_back({layer, j});
                stars.push_back({layer, j});
            }
    }

    std::size_t n = 0;
    int wrong = 0;
    std::ostringstream first;
    for (std::size_t i = at; i < calls.size() && calls[i].kind != CallKind::EndTextureMode; ++i) {
        const RecordedCall &c = calls[i];
        if (c.kind != CallKind::DrawTexturePro || c.id != 7) continue;  // star texture only
        ASSERT_LT(n, stars.size()) << "more star sprites than stars";
        const Expected e = stars[n++];
        const StarOrbit &orbit = starOrbits[e.layer][e.j];
        const float turn = layerAngle[e.layer];
        const float theta = IsOdd(e.j) ? orbit.angle - turn : orbit.angle + turn;
        const Vector2 offset = PolarOffset(theta, orbit.radius);
        const float x = float(int(offset.x + ORBIT_CENTRE_X));
        const float y = float(int(offset.y + ORBIT_CENTRE_Y));
        const float rotation = IsOdd(e.j) ? orbit.angle + spinAngle : orbit.angle - spinAngle;
        if (c.f[4] != x || c.f[5] != y || c.f[10] != rotation) {
            if (wrong++ == 0)
                first << "layer " << e.layer << " star " << e.j << ": at (" << c.f[4] << ", "
                      << c.f[5] << ") turned " << c.f[10] << ", expected (" << x << ", " << y
                      << ") turned " << rotation;
        }
    }
    EXPECT_EQ(n, stars.size()) << "fewer star sprites than stars";
    EXPECT_EQ(wrong, 0) << first.str();
}

}  // namespace

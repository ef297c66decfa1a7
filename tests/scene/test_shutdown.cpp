// The exit handler against the recording platform: it releases exactly what
// start-up loaded and the process end would not (the star texture, the font
// sheet's pixels, the music, the shader), in that order, then closes the
// window; the render texture and the audio device are left to the process end.
#include "record.h"
#include "resources.h"
#include "shutdown.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Shutdown : public ::testing::Test {
protected:
    void TearDown() override {
        starTexture = Texture2D{};
        fontImage = Image{};
        crtShader = Shader{};
        sceneTarget = RenderTexture2D{};
        music = Music{};
    }
};

TEST_F(Shutdown, ReleasesWhatStartUpLoadedInOrderThenClosesTheWindow) {
    unsigned char sheetPixels[4] = {255, 255, 255, 255};
    starTexture = Texture2D{41, 64, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    fontImage = Image{sheetPixels, 1, 1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    crtShader = Shader{43, nullptr};
    sceneTarget = RenderTexture2D{45, Texture2D{46, 1224, 672, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8},
                                  Texture2D{}};

    ResetRecording();
    CloseScene();

    const std::vector<RecordedCall> &calls = Recorded();
    const std::vector<CallKind> expected = {CallKind::UnloadTexture, CallKind::UnloadImage,
                                            CallKind::UnloadMusicStream, CallKind::UnloadShader,
                                            CallKind::CloseWindow};
    ASSERT_EQ(RecordedKinds(), expected);
    EXPECT_EQ(calls[0].id, 41u) << "the star texture";
    EXPECT_EQ(calls[1].data, static_cast<const void *>(sheetPixels)) << "the font sheet's pixels";
    EXPECT_EQ(calls[3].id, 43u) << "the post-process shader";
}

}  // namespace

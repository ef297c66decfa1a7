// No heap allocation per frame by our code: the shared allocation meter
// (alloc_meter.h) counts, on every thread, the allocations asked for by this
// executable's own code (the test, the platform library and anything else
// linked statically), directly or through the C and C++ runtimes; those
// inside SDL, Mesa or Xlib are theirs, not ours, and are not held against us.
//
// Over frames shaped like the demo's (texture pass, rings, sprites, blend
// sections, shader pass, with a GIF recording running) the count must stay
// at zero. A first check makes sure the meter does see an allocation.
//
// Where the meter is unavailable (a sanitizer that refused its hooks) this
// test skips.
#include "alloc_meter.h"
#include "files.h"
#include "gfx_test_support.h"
#include "scratch_dir.h"

#include <SDL.h>

#include <cstdlib>

namespace {

void DemoShapedFrame(RenderTexture2D scene, Texture2D star, Shader post) {
    BeginTextureMode(scene);
    ClearBackground(Rgba(20, 28, 48, 255));
    DrawRectangle(0, 0, scene.texture.width, scene.texture.height, Fade(PURPLE, 0.25f));
    for (int i = 0; i < 365; ++i)
        DrawRing(Vector2{float(i % 300), float(i / 3)}, 0, 10, 0, 360, 3, Fade(WHITE, 0.25f));
    for (int layer = 0; layer < 4; ++layer) {
        for (int i = 0; i < 300; ++i)
            DrawTexturePro(star, Rectangle{0, 0, 16, 16}, Rectangle{float(i), float(i % 200), 8, 8},
                           Vector2{4, 4}, float(i), WHITE);
        BeginBlendMode(BLEND_ADDITIVE);
        DrawTexturePro(star, Rectangle{16, 0, 16, 16}, Rectangle{50, 50, 20, 20}, Vector2{10, 10}, 0, WHITE);
        EndBlendMode();
    }
    for (int i = 0; i < 500; ++i) DrawRectangle(i % 320, 200 + i % 30, 5, 5, BLUE);
    EndTextureMode();

    BeginDrawing();
    BeginShaderMode(post);
    DrawTextureRec(scene.texture, Rectangle{0, 0, float(scene.texture.width), float(-scene.texture.height)},
                   Vector2{0, 0}, WHITE);
    EndShaderMode();
    EndDrawing();
}

class NoAllocation : public SharedWindow {
protected:
    void SetUp() override {
        if (!AllocationMeterAvailable()) GTEST_SKIP() << "the sanitizer owns malloc and refused the meter's hooks";
        SharedWindow::SetUp();
    }
};

TEST_F(NoAllocation, MeterSeesAnAllocationMadeHere) {
    StartAllocationMeter(MeteredThreads::kAll);
    void *volatile p = std::malloc(24);
    int *volatile q = new int(3);
    const AllocationCounts seen = StopAllocationMeter();
    std::free(p);
    delete q;
    EXPECT_EQ(seen.ours, 2u);
}

TEST_F(NoAllocation, DemoShapedFramesAllocateNothing) {
    ScratchDir dir("alloc");
    dir.ChangeInto();
    const Texture2D star = MakeTexture(32, 16, [](int x, int) { return x < 16 ? WHITE : BLUE; });
    const Shader post = LoadShader(nullptr, nullptr);
    ASSERT_NE(star.id, 0u);
    // Warm up, and start a recording so that its per-frame work is counted too.
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    for (int i = 0; i < 3; ++i) DemoShapedFrame(canvas(), star, post);

    StartAllocationMeter(MeteredThreads::kAll);
    for (int i = 0; i < 20; ++i) DemoShapedFrame(canvas(), star, post);
    const AllocationCounts seen = StopAllocationMeter();

    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    DemoShapedFrame(canvas(), star, post);
    DemoShapedFrame(canvas(), star, post);
    UnloadTexture(star);
    EXPECT_EQ(seen.ours, 0u) << "besides " << seen.system << " inside the system's libraries";
    EXPECT_TRUE(FileExists("screenrec000.gif")) << "the recording ran";
}

}  // namespace

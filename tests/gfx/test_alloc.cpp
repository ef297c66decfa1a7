// No heap allocation per frame: the malloc family and operator new are
// replaced in this executable to count the calls made directly from its own
// code (the test, the platform library and anything else linked statically),
// recognised by a return address inside the executable's text. Allocations
// inside SDL, Mesa or libc are theirs, not ours, and are not counted.
//
// Over frames shaped like the demo's (texture pass, rings, sprites, blend
// sections, shader pass, with a GIF recording running) the count must stay
// at zero. A first check makes sure the counter does see an allocation.
//
// Sanitizer builds replace malloc themselves; there this test skips.
#include "files.h"
#include "gfx_test_support.h"
#include "scratch_dir.h"

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEK_COUNT_ALLOCATIONS 0
#else
#define ZEK_COUNT_ALLOCATIONS 1
#endif

#if ZEK_COUNT_ALLOCATIONS

extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);
extern char __executable_start[];
extern char etext[];
}

namespace {
std::atomic<bool> counting{false};
std::atomic<long> ourAllocations{0};

inline void Note(void *caller) {
    if (!counting.load(std::memory_order_relaxed)) return;
    const char *at = static_cast<const char *>(caller);
    if (at >= __executable_start && at < etext) ourAllocations.fetch_add(1, std::memory_order_relaxed);
}

void *New(std::size_t n, void *caller) {
    Note(caller);
    void *p = __libc_malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

extern "C" void *malloc(std::size_t n) {
    Note(__builtin_return_address(0));
    return __libc_malloc(n);
}
extern "C" void *calloc(std::size_t n, std::size_t size) {
    Note(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, std::size_t n) {
    Note(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
extern "C" void free(void *p) { __libc_free(p); }

void *operator new(std::size_t n) { return New(n, __builtin_return_address(0)); }
void *operator new[](std::size_t n) { return New(n, __builtin_return_address(0)); }
void operator delete(void *p) noexcept { __libc_free(p); }
void operator delete[](void *p) noexcept { __libc_free(p); }
void operator delete(void *p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void *p, std::size_t) noexcept { __libc_free(p); }

#endif

namespace {

#if ZEK_COUNT_ALLOCATIONS
class Allocations {
public:
    Allocations() {
        ourAllocations = 0;
        counting = true;
    }
    long Stop() {
        counting = false;
        return ourAllocations.load();
    }
    ~Allocations() { counting = false; }
};
#endif

[[maybe_unused]] void DemoShapedFrame(RenderTexture2D scene, Texture2D star, Shader post) {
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
#if !ZEK_COUNT_ALLOCATIONS
        GTEST_SKIP() << "the sanitizer owns malloc in this build";
#endif
        SharedWindow::SetUp();
    }
};

TEST_F(NoAllocation, CounterSeesAnAllocationMadeHere) {
#if ZEK_COUNT_ALLOCATIONS
    Allocations allocations;
    void *volatile p = std::malloc(24);
    int *volatile q = new int(3);
    const long seen = allocations.Stop();
    std::free(p);
    delete q;
    EXPECT_EQ(seen, 2);
#endif
}

TEST_F(NoAllocation, DemoShapedFramesAllocateNothing) {
#if ZEK_COUNT_ALLOCATIONS
    ScratchDir dir("alloc");
    dir.ChangeInto();
    const Texture2D star = MakeTexture(32, 16, [](int x, int) { return x < 16 ? WHITE : BLUE; });
    const Shader post = LoadShader(nullptr, nullptr);
    ASSERT_NE(star.id, 0u);
    // Warm up, and start a recording so that its per-frame work is counted too.
    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    for (int i = 0; i < 3; ++i) DemoShapedFrame(canvas(), star, post);

    Allocations allocations;
    for (int i = 0; i < 20; ++i) DemoShapedFrame(canvas(), star, post);
    const long seen = allocations.Stop();

    PushKeyDown(SDLK_F12, KMOD_LCTRL);
    DemoShapedFrame(canvas(), star, post);
    DemoShapedFrame(canvas(), star, post);
    UnloadTexture(star);
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(FileExists("screenrec000.gif")) << "the recording ran";
#endif
}

}  // namespace

// The vertical-sync request: InitWindow asks the driver for swap interval 1
// when FLAG_VSYNC_HINT was set before it, and for 0 when it was not. A
// virtual display never grants an interval, so what a test can see is the
// request itself. This program defines SDL_GL_SetSwapInterval: the
// platform's static library binds to it ahead of SDL's, and it records the
// value asked for, then passes it on to SDL's own (the next definition in
// the search order). Each case opens a real window and closes it again.
#include "gfx_test_support.h"

#include <SDL.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {
std::vector<int> requestedIntervals;
}  // namespace

extern "C" int SDL_GL_SetSwapInterval(int interval) {
    requestedIntervals.push_back(interval);
    using SetSwapInterval = int (*)(int);
    static const SetSwapInterval sdl =
        reinterpret_cast<SetSwapInterval>(dlsym(RTLD_NEXT, "SDL_GL_SetSwapInterval"));
    return sdl ? sdl(interval) : SDL_SetError("SDL_GL_SetSwapInterval not found");
}

namespace {

struct VsyncCase {
    const char *name;
    unsigned int flags;  // set before InitWindow
    int interval;        // the one request InitWindow must make
};

void PrintTo(const VsyncCase &c, std::ostream *os) { *os << c.name; }

const VsyncCase kVsyncCases[] = {
    {"with_the_hint", FLAG_VSYNC_HINT, 1},
    {"without_it", 0, 0},
};

class SwapInterval : public ::testing::TestWithParam<VsyncCase> {
protected:
    void SetUp() override { SKIP_WITHOUT_DISPLAY(); }
    void TearDown() override {
        if (IsWindowReady()) CloseWindow();
        SetConfigFlags(0);
    }
};

TEST_P(SwapInterval, IsAskedForOnceWhenTheWindowOpens) {
    SetConfigFlags(GetParam().flags);
    requestedIntervals.clear();
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(64, 48, "vsync");
    SetTraceLogLevel(LOG_INFO);
    ASSERT_TRUE(IsWindowReady());
    EXPECT_EQ(requestedIntervals, std::vector<int>{GetParam().interval});

    BeginDrawing();  // and frames ask nothing more of it
    ClearBackground(BLACK);
    EndDrawing();
    EXPECT_EQ(requestedIntervals.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Flags, SwapInterval, ::testing::ValuesIn(kVsyncCases),
                         [](const ::testing::TestParamInfo<VsyncCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace

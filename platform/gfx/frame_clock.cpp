// The clock behind GetTime and GetFrameTime (platform.h says what they
// report). It is steady_clock, so a change of the system's wall clock never
// shows up as a frame. Frame ends are stamped by EndDrawing after the swap,
// which is what puts the swap and the vsync wait into the frame that waited.
//
// The test clock (platform_stats.h) exists only where PLATFORM_FAKE_CLOCK is
// defined, for platform_gfx_fakeclock: the shipped library has no such code.
// It replaces measured frame times alone, never the clock itself.
#include "gfx_internal.h"

#include <chrono>
#ifdef PLATFORM_FAKE_CLOCK
#include <cstdlib>
#endif

namespace platform {
namespace gfx {
namespace {

using Clock = std::chrono::steady_clock;

struct FrameClock {
    Clock::time_point origin{};
    bool started = false;
    bool haveBegin = false;    // the first frame's BeginDrawing was seen
    bool haveEnd = false;      // at least one frame has finished
    double firstBegin = 0.0;
    double lastEnd = 0.0;
    double frameTime = 0.0;
    unsigned long long measured = 0;
#ifdef PLATFORM_FAKE_CLOCK
    unsigned long long spikeEvery = 0;
    double spikeFactor = 0.0;
#endif
};

FrameClock frameClock;

#ifdef PLATFORM_FAKE_CLOCK
void ReadSpikeSettings() {
    const char *every = std::getenv("PLATFORM_FAKE_SPIKE_EVERY");
    const char *factor = std::getenv("PLATFORM_FAKE_SPIKE_FACTOR");
    frameClock.spikeEvery = 0;
    if (!every || !factor) return;
    const unsigned long long n = std::strtoull(every, nullptr, 10);
    const double f = std::strtod(factor, nullptr);
    if (n == 0 || !(f > 0.0)) return;
    frameClock.spikeEvery = n;
    frameClock.spikeFactor = f;
    TraceLog(LOG_INFO, "SYSTEM: Fake clock: every %llu frames, one lasts %g frames", n, f);
}
#endif

}  // namespace

void StartClock() {
    frameClock = FrameClock{};
    frameClock.origin = Clock::now();
    frameClock.started = true;
#ifdef PLATFORM_FAKE_CLOCK
    ReadSpikeSettings();
#endif
}

double ClockNow() {
    if (!frameClock.started) return 0.0;
    return std::chrono::duration<double>(Clock::now() - frameClock.origin).count();
}

void MarkFrameBegin() {
    if (frameClock.haveEnd || frameClock.haveBegin) return;
    frameClock.firstBegin = ClockNow();
    frameClock.haveBegin = true;
}

void MarkFrameEnd() {
    const double now = ClockNow();
    const double start = frameClock.haveEnd ? frameClock.lastEnd
                         : frameClock.haveBegin ? frameClock.firstBegin
                                                : now;
    frameClock.frameTime = now - start;
    frameClock.lastEnd = now;
    frameClock.haveEnd = true;
    ++frameClock.measured;
#ifdef PLATFORM_FAKE_CLOCK
    if (frameClock.spikeEvery && frameClock.measured % frameClock.spikeEvery == 0)
        frameClock.frameTime = frameClock.spikeFactor * 0.0166666666666667;
#endif
}

float LastFrameTime() { return frameClock.haveEnd ? float(frameClock.frameTime) : 0.0f; }

}  // namespace gfx
}  // namespace platform

extern "C" float GetFrameTime(void) { return platform::gfx::LastFrameTime(); }

extern "C" double GetTime(void) { return platform::gfx::ClockNow(); }

// The whole program, measured: the real main() runs the real scene in a real
// window (under Xvfb with Mesa's software GL here), and a hook that the
// platform calls at the end of every frame takes the figures, then ends the
// run after enough frames. Prints, one per line:
//
//   own_cpu_ms_per_frame     main-thread CPU time of a frame outside the GL
//                            driver and the buffer swap (phase advance, star
//                            update, music refill, building the batch), median
//   gl_draw_calls_per_frame  GL draw calls of a frame, the most seen
//   heap_allocs_per_frame    heap allocations per steady frame (frames 100
//                            to 700) made by the scene and our library, on
//                            any thread
//   heap_allocs_per_frame_system  the same, made inside the GL driver, Xlib
//                            or SDL (not ours; for information)
//   startup_ms               process start to the first frame's swap
//   peak_rss_mb              peak resident memory
//   fps                      frames per second, the swap not waiting for vsync
#include "alloc_meter.h"
#include "platform_stats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int DemoMain(int, char **);

namespace {

double Seconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr unsigned long long FIRST_STEADY = 100;
constexpr unsigned long long LAST_STEADY = 700;
constexpr unsigned long long FRAMES = 760;

struct Figures {
    double start = Seconds(CLOCK_MONOTONIC);
    double firstSwap = 0;
    double lastCpu = 0, lastDriver = 0;
    double steadyWallStart = 0, steadyWallEnd = 0;
    unsigned long long ownAllocs = 0, systemAllocs = 0;
    unsigned maxDrawCalls = 0;
    std::vector<double> ownMs;
    Figures() { ownMs.reserve(FRAMES); }  // the benchmark itself allocates nothing per frame
};
Figures figures;  // constructed during static initialisation: "process start"

void Report() {
    std::vector<double> own = figures.ownMs;
    std::sort(own.begin(), own.end());
    const double median = own.empty() ? 0.0 : own[own.size() / 2];
    const double frames = double(LAST_STEADY - FIRST_STEADY);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("own_cpu_ms_per_frame: %.4f\n", median);
    std::printf("gl_draw_calls_per_frame: %u\n", figures.maxDrawCalls);
    std::printf("heap_allocs_per_frame: %.3f\n", double(figures.ownAllocs) / frames);
    std::printf("heap_allocs_per_frame_system: %.3f\n", double(figures.systemAllocs) / frames);
    std::printf("startup_ms: %.1f\n", (figures.firstSwap - figures.start) * 1000.0);
    std::printf("peak_rss_mb: %.1f\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("fps: %.1f\n", frames / (figures.steadyWallEnd - figures.steadyWallStart));
    std::fflush(stdout);
}

}  // namespace

// Called by the platform at the end of every frame (after the swap, timing
// and event polling). Returning true asks the window to close.
extern "C" bool PlatformOnFrameEnd(unsigned long long frame) {
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double driver = GetDriverCpuSeconds();
    if (frame == 1) figures.firstSwap = Seconds(CLOCK_MONOTONIC);
    if (frame > 1) figures.ownMs.push_back(((cpu - figures.lastCpu) - (driver - figures.lastDriver)) * 1000.0);
    figures.lastCpu = cpu;
    figures.lastDriver = driver;
    if (frame > 1) figures.maxDrawCalls = std::max(figures.maxDrawCalls, GetFrameDrawCalls());
    if (frame == FIRST_STEADY) {
        figures.steadyWallStart = Seconds(CLOCK_MONOTONIC);
        StartAllocationMeter(MeteredThreads::kAll);
    }
    if (frame == LAST_STEADY) {
        const AllocationCounts counts = StopAllocationMeter();
        figures.steadyWallEnd = Seconds(CLOCK_MONOTONIC);
        figures.ownAllocs = counts.ours;
        figures.systemAllocs = counts.system;
    }
    if (frame == FRAMES) Report();
    return frame >= FRAMES;
}

int main(int argc, char **argv) { return DemoMain(argc, argv); }

// What captures cost the animation: the real main() runs the real scene in a
// real window (under Xvfb with Mesa's software GL here) while the frame hook
// presses F12 a few times and then records a GIF with Ctrl+F12, the keys put
// into SDL's queue as the window system would deliver them. Frame times are
// measured between buffer swaps (the hook runs right after each). Captures
// go to a scratch folder that is removed at the end. Prints, one per line:
//
//   plain_median_frame_ms               median frame before any capture
//   plain_fps                           frames per second then
//   screenshot_slowest_frame_ms         the slowest frame in the 40 after
//                                       any F12 press
//   screenshot_slowest_frame_over_median  that over the plain median
//   recording_median_frame_ms           median frame while a GIF records
//   recording_fps                       frames per second then
//   recording_fps_ratio                 recording_fps over plain_fps
//   readback_ms_per_capture             frame-thread time to read a
//                                       capture's pixels, mean
//   readback_ms_slowest                 the slowest of those reads
//   captures_saved                      files in the folder at the end
//                                       (after the program's shut-down)
#include "platform_stats.h"

#include <SDL.h>

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int DemoMain(int, char **);

namespace {

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The run, in frames (each press lands in the next event poll and is
// served by the frame after it).
constexpr unsigned long long PLAIN_FIRST = 60, PLAIN_LAST = 300;
constexpr unsigned long long SHOTS_FIRST = 300, SHOT_EVERY = 40, SHOTS = 5;
constexpr unsigned long long RECORD_PRESS = 540, RECORD_FIRST = 550, RECORD_LAST = 800;
constexpr unsigned long long FRAMES = 840;

struct Figures {
    std::vector<double> swaps = std::vector<double>(FRAMES + 1, 0.0);  // time of each frame's end
    std::string folder;
};
Figures figures;

void Press(int modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_F12;
    event.key.keysym.scancode = SDL_SCANCODE_F12;
    event.key.keysym.mod = Uint16(modifiers);
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Frame times (ms) of frames first+1 .. last.
std::vector<double> FrameMs(unsigned long long first, unsigned long long last) {
    std::vector<double> ms;
    for (unsigned long long f = first + 1; f <= last; ++f)
        ms.push_back((figures.swaps[f] - figures.swaps[f - 1]) * 1000.0);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Fps(unsigned long long first, unsigned long long last) {
    return double(last - first) / (figures.swaps[last] - figures.swaps[first]);
}

void Report() {
    const double plainMedian = Median(FrameMs(PLAIN_FIRST, PLAIN_LAST));
    double slowest = 0.0;
    for (unsigned long long k = 0; k < SHOTS; ++k) {
        const unsigned long long press = SHOTS_FIRST + k * SHOT_EVERY;
        for (double ms : FrameMs(press, press + SHOT_EVERY)) slowest = std::max(slowest, ms);
    }
    const double plainFps = Fps(PLAIN_FIRST, PLAIN_LAST);
    const double recordingFps = Fps(RECORD_FIRST, RECORD_LAST);
    std::printf("plain_median_frame_ms: %.2f\n", plainMedian);
    std::printf("plain_fps: %.1f\n", plainFps);
    std::printf("screenshot_slowest_frame_ms: %.2f\n", slowest);
    std::printf("screenshot_slowest_frame_over_median: %.2f\n", slowest / plainMedian);
    std::printf("recording_median_frame_ms: %.2f\n", Median(FrameMs(RECORD_FIRST, RECORD_LAST)));
    std::printf("recording_fps: %.1f\n", recordingFps);
    std::printf("recording_fps_ratio: %.2f\n", recordingFps / plainFps);
    std::fflush(stdout);
}

// Runs after the program's own shut-down (registered before it): by then
// every capture is on disk. Counts and removes them.
void CleanUp() {
    if (figures.folder.empty()) return;
    int saved = 0;
    if (DIR *dir = opendir(figures.folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            ++saved;
            unlink((figures.folder + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(figures.folder.c_str());
    std::printf("captures_saved: %d\n", saved);
    std::fflush(stdout);
}

}  // namespace

// Called by the platform at the end of every frame (after the swap, timing
// and event polling). Returning true asks the window to close.
extern "C" bool PlatformOnFrameEnd(unsigned long long frame) {
    if (frame > FRAMES) return true;
    figures.swaps[frame] = Now();
    if (frame == 1) {
        // Every asset is loaded by now: the captures go elsewhere.
        char folder[] = "/tmp/bench_capture.XXXXXX";
        if (mkdtemp(folder) && chdir(folder) == 0) figures.folder = folder;
    }
    if (frame >= SHOTS_FIRST && frame < SHOTS_FIRST + SHOTS * SHOT_EVERY &&
        (frame - SHOTS_FIRST) % SHOT_EVERY == 0)
        Press(KMOD_NONE);
    if (frame == RECORD_PRESS || frame == RECORD_LAST) Press(KMOD_LCTRL);
    if (frame == FRAMES) Report();
    return frame >= FRAMES;
}

int main(int argc, char **argv) {
    std::atexit(CleanUp);
    return DemoMain(argc, argv);
}

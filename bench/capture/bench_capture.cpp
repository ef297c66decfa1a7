// What captures cost the animation: the real main() runs the real scene in a
// real window (under Xvfb with Mesa's software GL here) while the frame hook
// presses F12 a few times, then records a GIF with Ctrl+F12 in three spells
// between spells without one, the keys put into SDL's queue as the window
// system would deliver them. Frame times are measured between buffer swaps
// (the hook runs right after each); the spells alternate so that a machine
// whose load drifts weighs on both alike. Captures go to a scratch folder
// that is removed at the end.
//
//     bench_capture [--brief]      (run from the repository root)
//
// Prints, one per line:
//
//   screenshot_median_frame_ms            median frame while F12 is pressed
//                                         every 40 frames
//   screenshot_slowest_frame_ms           the slowest of those frames
//   screenshot_slowest_frame_over_median  the one over the other
//   plain_fps                             frames per second without a capture
//   recording_fps                         frames per second while recording
//   recording_fps_ratio                   the one over the other
//   plain_median_frame_ms, recording_median_frame_ms
//   readback_ms_mean, readback_ms_slowest drawing-thread time of a capture's
//                                         read of the frame (flush included)
//   recording_frames_dropped              frames not taken: the worker was
//                                         behind and no buffer was free
//   captures_saved                        files in the folder at the end
//                                         (after the program's shut-down)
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

// The run, in frames. A press lands in the next event poll and is served by
// the frame after it, so each spell is measured from a few frames on.
// --brief (the test script's run) presses F12 three times and records once.
constexpr unsigned long long SHOTS_FIRST = 60, SHOT_EVERY = 40, SPELL = 100, SETTLE = 4;
unsigned long long SHOTS = 5, SPELLS = 3;
unsigned long long SPELLS_FIRST = 0, FRAMES = 0;

void Plan(bool brief) {
    if (brief) SHOTS = 3, SPELLS = 1;
    SPELLS_FIRST = SHOTS_FIRST + SHOTS * SHOT_EVERY;
    FRAMES = SPELLS_FIRST + 2 * SPELL * SPELLS + 10;
}

struct Figures {
    std::vector<double> swaps;  // time of each frame's end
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

// Frames per second over frame times.
double Fps(const std::vector<double> &ms) {
    double total = 0.0;
    for (double m : ms) total += m;
    return total > 0.0 ? double(ms.size()) * 1000.0 / total : 0.0;
}

void Report() {
    const std::vector<double> shots = FrameMs(SHOTS_FIRST, SPELLS_FIRST);
    const double shotsMedian = Median(shots);
    const double slowest = *std::max_element(shots.begin(), shots.end());
    std::vector<double> plain, recording;
    for (unsigned long long k = 0; k < SPELLS; ++k) {
        const unsigned long long start = SPELLS_FIRST + 2 * SPELL * k;
        for (double ms : FrameMs(start + SETTLE, start + SPELL)) plain.push_back(ms);
        for (double ms : FrameMs(start + SPELL + SETTLE, start + 2 * SPELL)) recording.push_back(ms);
    }
    const CaptureStats stats = GetCaptureStats();
    std::printf("screenshot_median_frame_ms: %.2f\n", shotsMedian);
    std::printf("screenshot_slowest_frame_ms: %.2f\n", slowest);
    std::printf("screenshot_slowest_frame_over_median: %.2f\n", slowest / shotsMedian);
    std::printf("plain_median_frame_ms: %.2f\n", Median(plain));
    std::printf("recording_median_frame_ms: %.2f\n", Median(recording));
    std::printf("plain_fps: %.1f\n", Fps(plain));
    std::printf("recording_fps: %.1f\n", Fps(recording));
    std::printf("recording_fps_ratio: %.2f\n", Fps(recording) / Fps(plain));
    std::printf("readback_ms_mean: %.2f\n", stats.reads ? stats.readSeconds * 1000.0 / double(stats.reads) : 0.0);
    std::printf("readback_ms_slowest: %.2f\n", stats.slowestReadSeconds * 1000.0);
    std::printf("recording_frames_dropped: %llu\n", stats.framesDropped);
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
    if (frame >= SHOTS_FIRST && frame < SPELLS_FIRST && (frame - SHOTS_FIRST) % SHOT_EVERY == 0)
        Press(KMOD_NONE);
    // Recording spells start and stop at each odd and even spell boundary.
    if (frame >= SPELLS_FIRST + SPELL && frame <= SPELLS_FIRST + 2 * SPELL * SPELLS &&
        (frame - SPELLS_FIRST) % SPELL == 0)
        Press(KMOD_LCTRL);
    if (frame == FRAMES) Report();
    return frame >= FRAMES;
}

int main(int argc, char **argv) {
    Plan(argc > 1 && std::string(argv[1]) == "--brief");
    figures.swaps.assign(FRAMES + 1, 0.0);
    std::atexit(CleanUp);
    return DemoMain(argc, argv);
}

// Why the library picks the video driver rather than leaving it to SDL
// (platform.h, InitWindow, says which one is used).
//
// With no display to reach SDL falls back on drivers that put nothing on any
// screen ("offscreen", then "dummy"): the program would run unseen until
// killed. So those are skipped unless the user names one in SDL_VIDEODRIVER.
// SDL itself only says "not available" for a driver that did not start, so
// the ERROR adds what can be told from here: the variable the driver needs,
// unset or naming a display that cannot be reached.
#include "gfx_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace gfx {
namespace {

bool ShowsNothing(const char *driver) {
    static const char *const kUnseen[] = {"offscreen", "dummy", "evdev"};
    for (const char *unseen : kUnseen)
        if (SDL_strcasecmp(driver, unseen) == 0) return true;
    return false;
}

// Why `driver` did not start, in the user's terms where we know them.
void Reason(const char *driver, char *out, std::size_t size) {
    const bool x11 = SDL_strcasecmp(driver, "x11") == 0;
    const bool wayland = SDL_strcasecmp(driver, "wayland") == 0;
    const char *variable = x11 ? "DISPLAY" : wayland ? "WAYLAND_DISPLAY" : nullptr;
    const char *value = variable ? std::getenv(variable) : nullptr;
    if (!variable)
        std::snprintf(out, size, "not available");
    else if (!value || !*value)
        std::snprintf(out, size, "%s is not set", variable);
    else
        std::snprintf(out, size, "cannot reach %s %s", variable, value);
}

}  // namespace

bool StartVideo() {
    const char *named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    char why[160];
    if (named && *named) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        Reason(named, why, sizeof why);
        TraceLog(LOG_ERROR, "DISPLAY: Video driver %s, named in SDL_VIDEODRIVER, did not start (%s)", named,
                 why);
        return false;
    }
    char reasons[512] = "";
    std::size_t used = 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char *driver = SDL_GetVideoDriver(i);
        if (!driver || ShowsNothing(driver)) continue;
        // Above an empty SDL_VIDEODRIVER, which SDL would read as "any driver".
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) return true;
        Reason(driver, why, sizeof why);
        const int n = std::snprintf(reasons + used, sizeof reasons - used, "%s%s: %s", used ? "; " : "",
                                    driver, why);
        if (n > 0) used = std::min(sizeof reasons - 1, used + std::size_t(n));
    }
    TraceLog(LOG_ERROR,
             "DISPLAY: No video driver can show a window (%s): set DISPLAY, or name a driver in "
             "SDL_VIDEODRIVER",
             used ? reasons : "SDL has none");
    return false;
}

}  // namespace gfx
}  // namespace platform

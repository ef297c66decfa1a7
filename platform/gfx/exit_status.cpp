// Why a failed InitWindow ends the process with exit status 1, and how
// (platform.h, InitWindow, says what a program sees).
//
// A program that asked for a window and got none has failed, even though its
// loop ends at once and its exit handler shuts down as usual. The scene tests
// no result, so the library makes the failure visible in the exit status
// itself: the failed InitWindow registers an exit handler of its own. Exit
// handlers run in reverse order of registration, so this one runs after every
// handler the program registered later (the scene's shut-down among them).
//
// A handler cannot change the status exit() was given, and calling exit()
// again from one is undefined, so it ends the process with _exit(1) after
// flushing every C stream. That skips whatever would have run after it;
// platform.h lists what. It is registered once and acts only while the
// failure stands, which is how a later InitWindow that succeeds cancels it.
#include "gfx_internal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace gfx {
namespace {

bool failed = false;
bool registered = false;

void EndWithFailure() {
    if (!failed) return;
    TraceLog(LOG_INFO, "SYSTEM: Ending with exit status 1: InitWindow could not open a window");
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

void SetWindowFailed(bool windowFailed) {
    failed = windowFailed;
    if (failed && !registered) registered = std::atexit(EndWithFailure) == 0;
}

}  // namespace gfx
}  // namespace platform

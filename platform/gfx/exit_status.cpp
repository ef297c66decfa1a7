// A program that asked for a window and got none has failed, even though
// its loop ends at once and its exit handler shuts down as usual. The scene
// tests no result, so the library makes the failure visible in the exit
// status itself: the failed InitWindow registers an exit handler of its own.
// Exit handlers run in reverse order of registration, so this one runs after
// every handler the program registered later (the scene's shut-down among
// them); it flushes the output and ends the process with status 1.
//
// Ending with _exit skips what would have run after it: exit handlers and
// static destructors registered before that InitWindow, the ELF destructors
// of the program and its libraries, and tools that hook the exit the same way
// (a sanitizer's leak check, coverage counters). All C streams are flushed
// first. A later InitWindow that opens its window cancels the failure.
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

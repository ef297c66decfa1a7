// A hang-up asks the window to close, as SDL makes Ctrl+C (SIGINT) and
// SIGTERM do (platform.h, window and time, says what the program sees).
//
// Closing the terminal sends SIGHUP, whose default action ends the process
// on the spot: no shut-down, and a capture being written is left half done.
// SDL turns SIGINT and SIGTERM into its quit event but leaves SIGHUP alone,
// so the library catches it the same way: the handler only sets a flag, and
// WindowShouldClose reads it, so the program leaves its loop and shuts down
// as for any other request to stop.
//
// Once the terminal is gone, standard output may be a pipe whose reader the
// hang-up has ended (`demo | tee log`). Writing a log line there raises
// SIGPIPE, whose default action would end the shut-down half way; ignored,
// the write fails with EPIPE and the shut-down goes on.
//
// Either signal is only taken over while it has its default action: a user
// who ran the demo under nohup (SIGHUP ignored) keeps it running after the
// terminal closes, and a program that installed handlers of its own keeps
// them. The handlers stay for the rest of the process, and so does a hang-up
// once seen: one during the shut-down must not cut it short, and a terminal
// that has gone does not come back for a later window.
#include "gfx_internal.h"

#include <signal.h>

namespace platform {
namespace gfx {
namespace {

volatile sig_atomic_t hungUp = 0;

void OnHangUp(int) { hungUp = 1; }

// Installs `handler` for `signal` if the signal still has its default action.
void TakeOverIfDefault(int signal, void (*handler)(int)) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
    struct sigaction wanted {};
    wanted.sa_handler = handler;
    sigemptyset(&wanted.sa_mask);
    wanted.sa_flags = SA_RESTART;  // a hang-up never makes a read or write fail
    sigaction(signal, &wanted, nullptr);
}

}  // namespace

void InstallStopSignals() {
    TakeOverIfDefault(SIGHUP, OnHangUp);
    TakeOverIfDefault(SIGPIPE, SIG_IGN);
}

bool HangUpSeen() { return hungUp != 0; }

}  // namespace gfx
}  // namespace platform

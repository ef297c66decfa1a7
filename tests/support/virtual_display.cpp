// See virtual_display.h.
#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// Passes the write end of a close-on-exec pipe to Xvfb as its -displayfd number and keepFd, then
// reads the display number from the read end.
bool VirtualDisplay::Start(std::string *why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (why) *why = "pipe failed";
        return false;
    }
    ProcessOptions options;
    options.keepFd = fds[1];
    options.output = "/dev/null";
    const bool started = server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp", "-ac", "-br", "-noreset"},
                                       options);
    // Drops this process's copy of the write end, so a read returns end of file once the server is
    // gone; otherwise the wait could never see it end.
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        if (why) *why = server_.Error() + " (Debian package xvfb)";
        return false;
    }
    // Non-blocking, so `reported` returns false at once when nothing has arrived yet.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string number;
    bool closed = false;
    auto reported = [&] {
        char buffer[32];
        for (;;) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;  // not yet
            if (n <= 0) return closed = true;  // the server went away without a word
            number.append(buffer, std::size_t(n));
            if (number.find('\n') != std::string::npos) return true;
        }
    };
    std::string waited;
    // Waits up to 60 seconds by the patience, judged by the server's own processor time.
    const bool ok = WaitUntil(reported, Patience::For(60.0), [this] { return CpuSeconds(); }, &waited);
    close(fds[0]);
    // Keeps the text before the first newline: "93\n" gives "93" and the name ":93".
    number = number.substr(0, number.find('\n'));
    // `reported` also returns true on end of file, so `ok` alone does not mean a number came.
    if (!ok || closed || number.empty()) {
        if (why) *why = "Xvfb did not report a display: " + (ok ? std::string("it ended") : waited);
        Stop();
        return false;
    }
    name_ = ":" + number;
    return true;
}

void VirtualDisplay::Stop() {
    if (server_.Running()) {
        server_.Signal(SIGTERM);
        // It removes its lock and socket on the way out (Wait kills it if it will not).
        server_.Wait(Patience::For(10.0));
    }
    // Cleared even when nothing runs, so Name() is empty after a failed Start.
    name_.clear();
}

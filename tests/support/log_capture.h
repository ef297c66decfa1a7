// log_capture.h - collects the platform's log lines during a test.
//
// TraceLog writes to standard output; a LogCapture points file descriptor 1
// at a temporary file for its lifetime (or until Stop) and hands back the
// lines written meanwhile. Nothing from GoogleTest should be printed while a
// capture runs, so keep assertions after Stop(). A capture starts with the
// log's repeat limit reset, so it sees the first lines of every kind even
// when earlier tests of the process logged that kind many times.
//
//     LogCapture log;
//     UnloadTexture(texture);
//     const std::vector<std::string> lines = log.Stop();
#ifndef ZEK_TEST_LOG_CAPTURE_H
#define ZEK_TEST_LOG_CAPTURE_H

#include "log_lines.h"
#include "platform.h"
#include "platform_stats.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class LogCapture {
public:
    // The level outside captures; a capture always sees INFO and up. Tests
    // with chatty set-up lower the noise by raising it (and the log level).
    static int &QuietLevel() {
        static int level = LOG_INFO;
        return level;
    }

    LogCapture() {
        ResetLogRepeats();
        SetTraceLogLevel(LOG_INFO);
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_ = dup(STDOUT_FILENO);
        if (file_ && saved_ >= 0) dup2(fileno(file_), STDOUT_FILENO);
    }
    ~LogCapture() { Stop(); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Restores standard output and returns the captured lines (without
    // their newlines). Later calls return the same lines.
    const std::vector<std::string> &Stop() {
        if (saved_ < 0) return lines_;
        std::fflush(stdout);
        SetTraceLogLevel(QuietLevel());
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
        if (!file_) return lines_;
        std::rewind(file_);
        std::string text;
        for (int c; (c = std::fgetc(file_)) != EOF;) text += char(c);
        lines_ = SplitLines(text);
        std::fclose(file_);
        file_ = nullptr;
        return lines_;
    }

    // The captured lines containing `text`.
    std::vector<std::string> Matching(const std::string &text) { return Grep(Stop(), text); }

    std::string All() {
        std::string all;
        for (const std::string &l : Stop()) all += l + "\n";
        return all;
    }

private:
    std::FILE *file_ = nullptr;
    int saved_ = -1;
    std::vector<std::string> lines_;
};

#endif

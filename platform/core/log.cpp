// TraceLog (platform.h says what it writes).
//
// Each line is flushed as it is written, so a test reading the output of a
// killed or crashed process still sees everything logged before the end. The
// limit on recurring lines (log_repeats.h) is kept per format string, the call
// site, because a flood repeats one call with other numbers. One lock covers
// the limit and the writing, so lines from two threads never mix.
#include "log_repeats.h"
#include "platform.h"
#include "platform_stats.h"

#include <time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::atomic<int> minimumLevel{LOG_INFO};
std::mutex logLock;
platform::LogRepeats repeats;  // under logLock

const char *Prefix(int level) {
    switch (level) {
    case LOG_TRACE: return "TRACE: ";
    case LOG_DEBUG: return "DEBUG: ";
    case LOG_INFO: return "INFO: ";
    case LOG_WARNING: return "WARNING: ";
    case LOG_ERROR: return "ERROR: ";
    case LOG_FATAL: return "FATAL: ";
    default: return "";
    }
}

double SteadySeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void WriteSummary(const platform::LogSummary &s, void *wrote) {
    *static_cast<bool *>(wrote) = true;
    std::fprintf(stdout, "WARNING: LOG: %llu more %s like \"%s\" in the last %.1f s\n", s.lines,
                 s.lines == 1 ? "line" : "lines", s.format, s.seconds);
}
}  // namespace

extern "C" void SetTraceLogLevel(int logLevel) { minimumLevel.store(logLevel); }

extern "C" void ResetLogRepeats(void) {
    std::lock_guard<std::mutex> hold(logLock);
    repeats.Reset();
}

extern "C" void TraceLog(int logLevel, const char *text, ...) {
    if (logLevel < minimumLevel.load() || logLevel >= LOG_NONE || !text) return;
    std::lock_guard<std::mutex> hold(logLock);
    bool wrote = false;
    if (repeats.Admit(text, SteadySeconds(), WriteSummary, &wrote)) {
        wrote = true;
        std::fputs(Prefix(logLevel), stdout);
        va_list args;
        va_start(args, text);
        std::vfprintf(stdout, text, args);
        va_end(args);
        std::fputc('\n', stdout);
    }
    if (wrote) std::fflush(stdout);
}

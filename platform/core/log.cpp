// Log lines on standard output: "INFO: TAG: message", one line per call.
//
// Lines are flushed as they are written so that a test reading the output of
// a killed or crashed process still sees everything logged before the end.
#include "platform.h"

#include <cstdarg>
#include <cstdio>

namespace {
int minimumLevel = LOG_INFO;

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
}  // namespace

extern "C" void SetTraceLogLevel(int logLevel) { minimumLevel = logLevel; }

extern "C" void TraceLog(int logLevel, const char *text, ...) {
    if (logLevel < minimumLevel || logLevel >= LOG_NONE) return;
    std::fputs(Prefix(logLevel), stdout);
    va_list args;
    va_start(args, text);
    std::vfprintf(stdout, text, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// log_repeats.h - how the log keeps a line that recurs from flooding it.
//
// A kind of line is its format string, i.e. its call site: the same format
// with other numbers is the same kind. The first kLogVerbatimLines lines of
// each kind are written as they come. After that the kind's lines are held
// and counted, and a summary takes their place:
//   - when a held line comes kLogSummarySeconds or more after the first line
//     held since the kind's last summary (so a flood gives one summary per
//     kLogSummarySeconds);
//   - when a line of any kind comes while another kind's summary is that
//     overdue (a flood that has stopped is still told of);
//   - before any line that is written (a kind's first lines, e.g. the
//     shut-down lines): every count is told first, so a written line always
//     follows the summaries of what came before it, and nothing is pending
//     after the program's last line.
// Lines are never reordered: a summary is written where its lines would have
// stood. The storage is fixed (kLogKinds kinds, no heap). Past that many
// kinds a new kind is written without a limit. Not thread-safe by itself:
// TraceLog calls it under its lock.
#ifndef PLATFORM_LOG_REPEATS_H
#define PLATFORM_LOG_REPEATS_H

namespace platform {

// A thousand lines keep a whole frame's worth of one kind readable (a glyph
// read outside the font sheet warns for each of its 195 pixels, the logo
// for 585) while a flood of 60-byte lines stays near 60 KB.
constexpr unsigned long long kLogVerbatimLines = 1000;
constexpr double kLogSummarySeconds = 5.0;
constexpr int kLogKinds = 128;

// "N more lines like \"format\" in the last `seconds` s".
struct LogSummary {
    const char *format;
    unsigned long long lines;
    double seconds;
};
using LogSummarySink = void (*)(const LogSummary &summary, void *context);

class LogRepeats {
public:
    // One line of the kind `format` at `now` (seconds on a steady clock).
    // Hands the summaries due to `sink` first, in the order of the kinds'
    // first lines; returns whether the line itself is to be written.
    bool Admit(const char *format, double now, LogSummarySink sink, void *context);
    // Forgets every kind: each is written again from its first line. What
    // is held is dropped untold.
    void Reset();

private:
    struct Kind {
        const char *format;
        unsigned long long written;
        unsigned long long held;  // since the last summary
        double heldSince;         // when the first of them came
    };
    void Tell(Kind &kind, double now, LogSummarySink sink, void *context);

    Kind kinds_[kLogKinds] = {};
    int used_ = 0;
    int holding_ = 0;  // kinds with held lines
};

}  // namespace platform

#endif

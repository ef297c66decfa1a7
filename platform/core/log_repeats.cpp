// See log_repeats.h.
#include "log_repeats.h"

namespace platform {

void LogRepeats::Tell(Kind &kind, double now, LogSummarySink sink, void *context) {
    sink(LogSummary{kind.format, kind.held, now - kind.heldSince}, context);
    kind.held = 0;
    --holding_;
}

bool LogRepeats::Admit(const char *format, double now, LogSummarySink sink, void *context) {
    Kind *kind = nullptr;
    for (int i = 0; i < used_ && !kind; ++i)
        if (kinds_[i].format == format) kind = &kinds_[i];
    if (!kind && used_ < kLogKinds) {
        kind = &kinds_[used_++];
        *kind = Kind{format, 0, 0, 0.0};
    }
    const bool written = !kind || kind->written < kLogVerbatimLines;

    // Other kinds' counts: all of them before a written line, the overdue
    // ones before a held line.
    if (holding_ > (kind && kind->held > 0 ? 1 : 0)) {
        for (int i = 0; i < used_; ++i) {
            Kind &other = kinds_[i];
            if (&other == kind || other.held == 0) continue;
            if (written || now - other.heldSince >= kLogSummarySeconds) Tell(other, now, sink, context);
        }
    }
    if (!kind) return true;  // the table is full: no limit for this kind
    if (written) {
        ++kind->written;
        return true;
    }
    if (kind->held++ == 0) {
        kind->heldSince = now;
        ++holding_;
    }
    if (now - kind->heldSince >= kLogSummarySeconds) Tell(*kind, now, sink, context);
    return false;
}

void LogRepeats::Reset() {
    for (Kind &k : kinds_) k = Kind{};
    used_ = 0;
    holding_ = 0;
}

}  // namespace platform

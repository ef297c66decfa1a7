// Drum patterns, one bar each, written as lanes (see tracker.h).
#include "song_parts.h"

#include "timing.h"
#include "tracker.h"

namespace {

// Each lane is one bar of 16 characters for one drum voice. AddLane rejects a lane whose length is
// not a multiple of 16, or that has a mark other than '.', 'x' or 'o'.
struct Pattern {
    const char *kick;
    const char *snare;
    const char *closed;
    const char *open;
};

// clang-format off
const Pattern INTRO_SPARSE = {"x...x...x...x...", "................", "..x...x...x...x.", "................"};
const Pattern INTRO_FULL   = {"x...x...x...x...", "....x.......x...", "o.x.o.x.o.x.o.x.", "................"};
const Pattern VERSE        = {"x...x...x...x...", "....x.......x...", "xo.oxo.oxo.oxo.o", "..x...x...x...x."};
const Pattern CHORUS       = {"x...x...x...x.x.", "....x.......x...", "xo.oxo.oxo.oxo.o", "..x...x...x...x."};
const Pattern BREAK        = {"x.........x.....", "........x.......", "x...o...x...o...", "................"};

const Pattern SHORT_FILL   = {"x...x...x...x...", "....x.......x.xx", "xo.oxo.oxo.o....", "..x...x...x....."};
const Pattern ROLL_FILL    = {"x.......x.......", "o.o.o.o.xoxoxxxx", "................", "................"};
const Pattern ENDING_FILL  = {"x...x...x.x.x..x", "....x...oxoxxxxx", "xo.oxo.o........", "..x...x........."};
// clang-format on

const Pattern &GrooveOf(Groove groove) {
    switch (groove) {
    case Groove::IntroSparse: return INTRO_SPARSE;
    case Groove::IntroFull: return INTRO_FULL;
    case Groove::Verse: return VERSE;
    case Groove::Chorus: return CHORUS;
    case Groove::Break: return BREAK;
    }
    // Every Groove is handled above; this line is reached only for a value outside the enum.
    return VERSE;
}

// Kick, snare, closed hat and open hat get base levels 0.36, 0.34, 0.24 and 0.13, scaled by
// `weight`. The second number is the factor for an 'o' hit, so a full-weight closed-hat 'o' plays
// at 0.24 × 0.55 = 0.132.
bool AddBar(Score &score, int bar, const Pattern &p, double weight, std::string &error) {
    const int step = bar * STEPS_PER_BAR;
    return AddLane(score, p.kick, step, Voice::Kick, 0.36 * weight, 0.7, error) >= 0 &&
           AddLane(score, p.snare, step, Voice::Snare, 0.34 * weight, 0.6, error) >= 0 &&
           AddLane(score, p.closed, step, Voice::HatClosed, 0.24 * weight, 0.55, error) >= 0 &&
           AddLane(score, p.open, step, Voice::HatOpen, 0.13 * weight, 0.6, error) >= 0;
}

}  // namespace

bool AddDrums(Score &score, int bar, int bars, Groove groove, Fill fill, bool crash,
              std::string &error) {
    // The 0.8 weight applies to every bar of a Break call, including its fill bar.
    const double weight = groove == Groove::Break ? 0.8 : 1.0;
    for (int b = 0; b < bars; ++b) {
        const Pattern *pattern = &GrooveOf(groove);
        const bool last = b == bars - 1;
        // Only the last bar, b == bars - 1, is swapped for a fill, and Fill::None keeps the
        // groove. For example, Break at bar 24 with 8 bars puts the roll on bar 31.
        if (last && fill == Fill::Short) pattern = &SHORT_FILL;
        if (last && fill == Fill::Roll) pattern = &ROLL_FILL;
        if (last && fill == Fill::Ending) pattern = &ENDING_FILL;
        if (!AddBar(score, bar + b, *pattern, weight, error)) return false;
    }
    // The crash sits on the first step of `bar`, with pitch 0 and length 1. Its 0.2 level is not
    // scaled by `weight`.
    if (crash) score.push_back(NoteEvent{bar * STEPS_PER_BAR, 1, 0, Voice::Crash, 0.2});
    return true;
}

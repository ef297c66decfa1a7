// A small text notation for writing the score by hand.
//
// Lines: space-separated "NOTE:LENGTH" tokens, LENGTH in sixteenths, "-" as
// the note for a rest, "|" between bars. Every bar must add up to 16
// sixteenths; a bar that does not is reported, so a slip in the score cannot
// silently shift the rest of the song.
//
//     "B4:2 D5:2 G5:4 F#5:2 G5:2 A5:4 | F#5:8 -:8"
//
// Drum lanes: one character per sixteenth, '.' silent, 'x' a full hit, 'o' a
// softer one ("x...x...x...x...").
#ifndef ZEK_TOOLS_MUSIC_TRACKER_H
#define ZEK_TOOLS_MUSIC_TRACKER_H

#include "events.h"

#include <string>

// Adds the notes of `line` to `score`, starting at `step`. Returns the number
// of sixteenths the line spans, or -1 with a reason in `error`.
int AddLine(Score &score, const std::string &line, int step, Voice voice, double level,
            std::string &error);

// Adds the hits of a drum lane; `soft` is the level of an 'o' relative to 'x'.
int AddLane(Score &score, const std::string &lane, int step, Voice voice, double level,
            double soft, std::string &error);

#endif

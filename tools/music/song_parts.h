// Building blocks the arrangement (song.cpp) puts together: the chord
// progressions, the tunes, the accompaniment and the drum patterns.
#ifndef ZEK_TOOLS_MUSIC_SONG_PARTS_H
#define ZEK_TOOLS_MUSIC_SONG_PARTS_H

#include "events.h"

#include <string>

struct Chord {
    int root;  // MIDI, C3..B3
    bool minor;
};

// Eight bars, one chord a bar.
using Progression = Chord[8];
extern const Progression VERSE_CHORDS;   // G D Em C G D C D
extern const Progression CHORUS_CHORDS;  // C D Bm Em C D Am D
extern const Progression BREAK_CHORDS;   // G G D D Em Em C D: the verse at half speed

// Tunes, in the tracker notation, eight bars each.
extern const char *const MAIN_TUNE;           // climbs over the verse chords, ends on a pickup
extern const char *const SECOND_TUNE;         // broader, made for the chorus's chords
extern const char *const SECOND_TUNE_ENDING;  // its last bar, for the song's end
extern const char *const INTRO_LINE;          // four bars, under the intro's second half

// Adds `line` from `bar`; false with a reason if it does not parse.
bool AddTune(Score &score, const char *line, int bar, Voice voice, double level, std::string &error);
// The first four bars of `line` at half speed, spread over eight.
bool AddSlowTune(Score &score, const char *line, int bar, Voice voice, double level,
                 std::string &error);

// Eight bars over `chords` from `bar`. The bass bounces between root and
// octave in eighths (Bounce) or holds the root and steps up through the fifth
// to the octave (Long); the arpeggio runs up and down each chord in
// sixteenths; the stabs hit the chord on every offbeat eighth.
enum class BassStyle { Bounce, Long };
void AddBass(Score &score, const Progression &chords, int bar, BassStyle style, double level);
void AddArpeggio(Score &score, const Progression &chords, int bar, double level);
void AddStabs(Score &score, const Progression &chords, int bar, double level);

enum class Groove { IntroSparse, IntroFull, Verse, Chorus, Break };
enum class Fill { None, Short, Roll, Ending };
// `bars` bars of drums from `bar`; `fill` replaces the last bar's pattern and
// `crash` hits a cymbal on the first beat.
bool AddDrums(Score &score, int bar, int bars, Groove groove, Fill fill, bool crash,
              std::string &error);

#endif

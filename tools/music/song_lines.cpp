// The tunes and the accompaniment (song_parts.h says what each one plays).
#include "song_parts.h"

#include "timing.h"
#include "tracker.h"

namespace {

// These are the chord roots as MIDI numbers. All of them lie in one octave, so the fixed octave
// offsets in the bass, arpeggio and stabs always land in the same registers.
constexpr int C3 = 48, D3 = 50, E3 = 52, G3 = 55, A3 = 57, B3 = 59;

// A minor chord's third is 3 semitones above the root and a major chord's is 4. For example, Em
// (52) has its third at 55 and its fifth at 59.
int Third(const Chord &chord) { return chord.root + (chord.minor ? 3 : 4); }
int Fifth(const Chord &chord) { return chord.root + 7; }

void Add(Score &score, int step, int length, int pitch, Voice voice, double level) {
    score.push_back(NoteEvent{step, length, pitch, voice, level});
}

}  // namespace

// Each progression has eight chords, and AddBass, AddArpeggio and AddStabs index them by the bar
// within the section.
const Progression VERSE_CHORDS = {{G3, false}, {D3, false}, {E3, true}, {C3, false},
                                  {G3, false}, {D3, false}, {C3, false}, {D3, false}};
const Progression CHORUS_CHORDS = {{C3, false}, {D3, false}, {B3, true}, {E3, true},
                                   {C3, false}, {D3, false}, {A3, true}, {D3, false}};
const Progression BREAK_CHORDS = {{G3, false}, {G3, false}, {D3, false}, {D3, false},
                                  {E3, true},  {E3, true},  {C3, false}, {D3, false}};

// clang-format off
const char *const MAIN_TUNE =
    "B4:2 D5:2 G5:4 F#5:2 G5:2 A5:4 | "
    "F#5:4 D5:2 A4:2 D5:2 F#5:2 E5:2 D5:2 | "
    "E5:2 G5:2 B5:4 A5:2 G5:2 F#5:2 E5:2 | "
    "G5:6 E5:2 C5:2 E5:2 G5:4 | "
    "B5:4 A5:2 G5:2 D5:4 G5:2 B5:2 | "
    "A5:6 F#5:2 D5:2 E5:2 F#5:4 | "
    "G5:2 E5:2 C5:2 E5:2 G5:2 A5:2 B5:2 C6:2 | "
    "A5:6 -:2 D5:2 E5:2 F#5:2 A5:2";

const char *const SECOND_TUNE =
    "E5:4 G5:4 C6:6 B5:2 | "
    "A5:4 F#5:4 D5:4 F#5:2 A5:2 | "
    "B5:6 A5:2 F#5:4 D5:4 | "
    "E5:6 F#5:2 G5:4 B5:4 | "
    "C6:4 B5:2 A5:2 G5:4 E5:4 | "
    "F#5:4 A5:4 D6:6 C6:2 | "
    "C6:4 B5:2 A5:2 E5:4 A5:4 | "
    "F#5:8 -:8";

// This is a single bar (6+2+4+2+2 = 16), so it has no '|'.
const char *const SECOND_TUNE_ENDING = "A5:6 G5:2 F#5:4 D5:2 A4:2";

const char *const INTRO_LINE =
    "D5:16 | F#5:16 | G5:8 B5:8 | A5:8 F#5:8";
// clang-format on

bool AddTune(Score &score, const char *line, int bar, Voice voice, double level, std::string &error) {
    // The number of sixteenths the line spans is dropped; only AddLine's -1 on a parse error turns
    // into false.
    return AddLine(score, line, bar * STEPS_PER_BAR, voice, level, error) >= 0;
}

bool AddSlowTune(Score &score, const char *line, int bar, Voice voice, double level,
                 std::string &error) {
    Score tune;
    // The line is parsed from step 0 into a scratch score, so note steps are relative to its
    // start.
    if (!AddTune(tune, line, 0, voice, level, error)) return false;
    for (NoteEvent note : tune) {
        // Only notes starting in the first four bars (steps 0-63) are kept. Each start and length
        // is doubled. For example, step 20 with length 4 becomes bar × 16 + 40 with length 8.
        if (note.step >= 4 * STEPS_PER_BAR) continue;
        note.step = bar * STEPS_PER_BAR + 2 * note.step;
        note.length *= 2;
        score.push_back(note);
    }
    return true;
}

void AddBass(Score &score, const Progression &chords, int bar, BassStyle style, double level) {
    for (int b = 0; b < 8; ++b) {
        const Chord &chord = chords[b];
        // The bass plays an octave below the chord root; G3 (55) gives 43.
        const int low = chord.root - 12;
        const int step = (bar + b) * STEPS_PER_BAR;
        if (style == BassStyle::Long) {
            // In the Long style the bass holds the low root for eight sixteenths, then plays the
            // fifth below the root for four, then the root itself for four. For G that is 43, 50,
            // 55.
            Add(score, step, 8, low, Voice::Bass, level);
            Add(score, step + 8, 4, Fifth(chord) - 12, Voice::Bass, level);
            Add(score, step + 12, 4, low + 12, Voice::Bass, level);
            continue;
        }
        // Root and octave in eighths; the seventh eighth walks to the fifth.
        for (int e = 0; e < 8; ++e) {
            // For a D chord (50) the eighths are 38, 50, 38, 50, 38, 50, 45, 50. Even eighths,
            // including the walking fifth at e = 6, play at full level; odd eighths play at 0.8.
            const int pitch = e == 6 ? Fifth(chord) - 12 : (e % 2 == 0 ? low : low + 12);
            Add(score, step + 2 * e, 2, pitch, Voice::Bass, e % 2 == 0 ? level : level * 0.8);
        }
    }
}

void AddArpeggio(Score &score, const Progression &chords, int bar, double level) {
    for (int b = 0; b < 8; ++b) {
        const Chord &chord = chords[b];
        // The tones are the root, third and fifth an octave up, and the root two octaves up.
        const int tones[4] = {chord.root + 12, Third(chord) + 12, Fifth(chord) + 12, chord.root + 24};
        static const int kOrder[6] = {0, 1, 2, 3, 2, 1};  // up and down
        for (int s = 0; s < STEPS_PER_BAR; ++s) {
            const double accent = s % 4 == 0 ? 1.0 : 0.75;
            // kOrder repeats every 6 sixteenths while a bar has 16. So the run does not restart on
            // each beat: 0,1,2,3,2,1,0,1,2,3,2,1,0,1,2,3. The accent still falls on every fourth
            // sixteenth.
            Add(score, (bar + b) * STEPS_PER_BAR + s, 1, tones[kOrder[s % 6]], Voice::Arpeggio,
                level * accent);
        }
    }
}

void AddStabs(Score &score, const Progression &chords, int bar, double level) {
    for (int b = 0; b < 8; ++b) {
        const Chord &chord = chords[b];
        const int tones[3] = {chord.root + 12, Third(chord) + 12, Fifth(chord) + 12};
        // The stabs fall on steps 2, 6, 10 and 14, with three tones each, which makes 12 events a
        // bar.
        for (int offbeat = 2; offbeat < STEPS_PER_BAR; offbeat += 4) {
            for (int tone : tones)
                Add(score, (bar + b) * STEPS_PER_BAR + offbeat, 1, tone, Voice::Stab, level);
        }
    }
}

// The arrangement: which parts play in which section (see song.h).
#include "song.h"

#include "pitch.h"
#include "song_parts.h"
#include "timing.h"

#include <algorithm>

namespace {

// These are per-voice loudness factors. Some sections scale them: the chorus arpeggio uses 0.30 ×
// 0.8 = 0.24, the break bass 0.14 × 0.9 = 0.126, and the break harmony 0.13 × 1.4 = 0.182.
constexpr double LEAD = 0.32;
constexpr double HARMONY = 0.13;
constexpr double ARPEGGIO = 0.30;
constexpr double STABS = 0.18;
constexpr double BASS = 0.14;

// The lead plays `tune`; the harmony shadows it a third lower.
void AddWithHarmony(Score &s, const Score &tune) {
    // Each tune note is pushed as it is, then as a harmony copy with the same step and length, two
    // G-major degrees lower. For example, B5 (71) becomes G5 (67), and D5 (74) becomes B4 (71).
    for (const NoteEvent &n : tune) {
        s.push_back(n);
        NoteEvent third = n;
        third.voice = Voice::Harmony;
        third.pitch = ScaleStep(n.pitch, -2);
        third.level = HARMONY;
        s.push_back(third);
    }
}

// The && chain stops at the first part that fails to parse. Events already added stay in `s` until
// ComposeSong discards the whole score.
bool Intro(Score &s, int bar, std::string &e) {
    AddArpeggio(s, VERSE_CHORDS, bar, ARPEGGIO);
    AddBass(s, VERSE_CHORDS, bar, BassStyle::Bounce, BASS);
    // Drums come in sparse, then full for the second half, with a fill.
    return AddDrums(s, bar, 4, Groove::IntroSparse, Fill::None, true, e) &&
           AddDrums(s, bar + 4, 4, Groove::IntroFull, Fill::Short, false, e) &&
           AddTune(s, INTRO_LINE, bar + 4, Voice::Harmony, HARMONY, e);
}

bool Verse(Score &s, int bar, bool harmony, std::string &e) {
    AddArpeggio(s, VERSE_CHORDS, bar, ARPEGGIO);
    AddBass(s, VERSE_CHORDS, bar, BassStyle::Bounce, BASS);
    if (!AddDrums(s, bar, 8, Groove::Verse, Fill::Short, true, e)) return false;
    // The tune goes into its own Score first so that it can either be doubled with a harmony or
    // appended unchanged.
    Score tune;
    if (!AddTune(tune, MAIN_TUNE, bar, Voice::Lead, LEAD, e)) return false;
    if (harmony) AddWithHarmony(s, tune);
    else s.insert(s.end(), tune.begin(), tune.end());
    return true;
}

bool Chorus(Score &s, int bar, bool last, std::string &e) {
    AddArpeggio(s, CHORUS_CHORDS, bar, ARPEGGIO * 0.8);
    AddStabs(s, CHORUS_CHORDS, bar, STABS);
    AddBass(s, CHORUS_CHORDS, bar, BassStyle::Bounce, BASS);
    // Only the song's last chorus ends with the Ending fill; the other chorus uses the Short fill.
    if (!AddDrums(s, bar, 8, Groove::Chorus, last ? Fill::Ending : Fill::Short, true, e))
        return false;
    Score tune;
    if (!AddTune(tune, SECOND_TUNE, bar, Voice::Lead, LEAD, e)) return false;
    if (last) {
        // Swap the held last note for a line that falls onto the intro's G.
        const int lastBar = (bar + 7) * STEPS_PER_BAR;
        tune.erase(std::remove_if(tune.begin(), tune.end(),
                                  [&](const NoteEvent &n) { return n.step >= lastBar; }),
                   tune.end());
        if (!AddTune(tune, SECOND_TUNE_ENDING, bar + 7, Voice::Lead, LEAD, e)) return false;
    }
    // The harmony is added after the ending is swapped in, so the ending also gets its third
    // below.
    AddWithHarmony(s, tune);
    return true;
}

bool Break(Score &s, int bar, std::string &e) {
    AddArpeggio(s, BREAK_CHORDS, bar, ARPEGGIO * 0.7);
    AddBass(s, BREAK_CHORDS, bar, BassStyle::Long, BASS * 0.9);
    // The break has no crash and ends on the roll; AddDrums also plays the Break groove at 0.8
    // weight.
    if (!AddDrums(s, bar, 8, Groove::Break, Fill::Roll, false, e)) return false;
    return AddSlowTune(s, MAIN_TUNE, bar, Voice::Harmony, HARMONY * 1.4, e);
}

}  // namespace

Score ComposeSong(std::string &error) {
    Score score;
    // The six sections start every eight bars from 0 to 40, so together they fill the 48 bars of
    // SONG_BARS.
    const bool ok = Intro(score, 0, error) && Verse(score, 8, false, error) &&
                    Chorus(score, 16, false, error) && Break(score, 24, error) &&
                    Verse(score, 32, true, error) && Chorus(score, 40, true, error);
    // Any failure gives an empty score, with `error` set by the part that failed.
    if (!ok) return Score{};
    return score;
}

// The score as data: a list of notes, each saying which voice plays what,
// when and how loud. The song files write it (through the tracker notation),
// the mixer renders it; nothing in between knows about bars or sections.
#ifndef ZEK_TOOLS_MUSIC_EVENTS_H
#define ZEK_TOOLS_MUSIC_EVENTS_H

#include <vector>

enum class Voice {
    Lead,      // pulse, duty chirp then slow duty sweep, delayed vibrato
    Harmony,   // square, soft attack
    Arpeggio,  // thin pulse, plucked
    Stab,      // pulse chord hits, plucked
    Bass,      // stepped triangle
    Kick,      // triangle with a falling pitch
    Snare,     // noise burst over a short tone
    HatClosed, // short bright noise
    HatOpen,   // longer bright noise
    Crash,     // long bright noise
};

struct NoteEvent {
    int step;      // start, in sixteenths from the top of the song
    int length;    // held for this many sixteenths (drums ignore it)
    int pitch;     // MIDI number (drums ignore it)
    Voice voice;
    double level;  // 0..1
};

using Score = std::vector<NoteEvent>;

#endif

// Note names, MIDI numbers and frequencies, and moving a note along the scale.
//
// Frequencies are the same to the last bit on every machine.
#ifndef ZEK_TOOLS_MUSIC_PITCH_H
#define ZEK_TOOLS_MUSIC_PITCH_H

#include <string>

// "C4", "F#5", "Bb3" -> MIDI number (C4 = 60); -1 if the name is malformed.
int ParseNoteName(const std::string &name);

// Hz of a MIDI note (A4 = 69 = 440 Hz).
double NoteFrequency(int midi);

// The note `steps` scale degrees above (or below, if negative) `midi` in G
// major, the song's key. A note outside the scale is first lowered onto it.
int ScaleStep(int midi, int steps);

#endif

// How each voice of the score sounds: one note rendered to mono samples, plus
// where the voice sits in the mix (pan, echo send).
#ifndef ZEK_TOOLS_MUSIC_VOICES_H
#define ZEK_TOOLS_MUSIC_VOICES_H

#include "events.h"

#include <vector>

struct VoicePlacement {
    double pan;   // -1 left .. 1 right
    double echo;  // share sent to the echo
};

VoicePlacement PlacementOf(Voice voice);

// The note's samples from its start until its release has died away.
std::vector<float> RenderNote(const NoteEvent &note);

#endif

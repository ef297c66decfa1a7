// The soundtrack's score: "ZEK 2024 outro", 48 bars in G major.
//
//   bars  0- 7  intro    arpeggio, bouncing bass, drums building up
//   bars  8-15  verse    the main tune
//   bars 16-23  chorus   the second tune with a harmony and chord stabs
//   bars 24-31  break    half-time drums, the main tune slowed on a square
//   bars 32-39  verse    the main tune with a harmony
//   bars 40-47  chorus   as before, ending on the dominant with a drum fill
//                        that leads back into the intro
#ifndef ZEK_TOOLS_MUSIC_SONG_H
#define ZEK_TOOLS_MUSIC_SONG_H

#include "events.h"

#include <string>

// The whole score; empty with a reason in `error` if a line of it is
// malformed.
Score ComposeSong(std::string &error);

#endif

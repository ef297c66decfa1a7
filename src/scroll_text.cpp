// The scroller's text, of which the frame draws the first SCROLLER_CHARS
// (frame.h). Both ends are blank so that the text enters from an empty row
// and the scroll offset's wrap happens between blanks.
#include "scroller.h"

// clang-format off
const char *scrollText =
    "                    "  // 20 spaces: lead-in blank
    // welcome
    "WELCOME TO THE ZEK 2024 OUTRO... THIS SHOW OF OURS CELEBRATES A "
    "YEAR OF FRIENDS AND CODE AND PIXELS AND SOUND. A BIG WELCOME BACK "
    "TO QUILLFEATHER AND MOSSWIRE. CONGRATULATIONS TO ALL WHO MADE THE "
    "FOUR COMPETITIONS AND THE LIVE JAM SUCH FUN."
    "  "  // 2 spaces
    "OUR BEST GREETINGS FLY OUT TO...."  // greetings lead-in
    "  "  // 2 spaces
    // greetings
    "PIXMOSS     FROST    NULSTAR     KOMETA    VOXEL     "
    "TAPE GOBLINS    GLITCH     DUST    ORBIT7     MOONBASE    "
    "FLOPPY     RASTER CATS    SIDEWIND     NOVA42    WEAVE     "
    "LUMEN    KRAKEL     OWLTRON    PLANE     SALT    ZIGZAG     "
    "HEXA     FOXTROT     ODILE VANTERPOOL"
    "          "  // 10 spaces
    "AND HUGS TO ALL THOSE WE FORGOT HERE...."  // for everyone else
    "     "  // 5 spaces
    "2024"  // year
    "    "  // 4 spaces
    "SEE. YA. ZEK...."  // sign-off
    // 158 spaces: the row ends blank, so the scroll offset's wrap never shows
    "                                                                "
    "                                                                "
    "                              ";
// clang-format on

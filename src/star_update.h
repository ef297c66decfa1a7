// Once per frame: every star onto its orbit, flares decayed or lit again near
// the logo disc centres that the previous frame recorded.
#ifndef ZEK_STAR_UPDATE_H
#define ZEK_STAR_UPDATE_H

void UpdateStars();

#endif

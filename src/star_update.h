// Once per frame: every star onto its orbit, flares decayed or lit again near
// the logo disc centres that the previous frame recorded.
//
// UpdateStars is what the demo calls. UpdateStarsLiteral is the plain form of
// the same update (every star against every one of the 365 slots, one sine and
// cosine per star), kept as the reference that the tests and the benchmark
// hold the fast form to; the demo never calls it. Both leave exactly the same
// bits in every star's flare and position.
#ifndef ZEK_STAR_UPDATE_H
#define ZEK_STAR_UPDATE_H

void UpdateStars();
void UpdateStarsLiteral();

#endif

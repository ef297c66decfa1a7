// The star sprite's shape: how opaque the star is at each point.
//
// The star is a bright core in a soft glow, crossed by four long spikes along
// the axes and four short ones along the diagonals, everything faded out by a
// round window well inside the 64 x 64 sprite so that no edge shows when the
// demo turns it. The numbers, and the written file, come out the same on
// every machine.
#ifndef ZEK_TOOLS_STAR_STAR_SHAPE_H
#define ZEK_TOOLS_STAR_STAR_SHAPE_H

#include <vector>

constexpr int STAR_SIZE = 64;

// Opacity, 0..1, at offset (dx, dy) pixels from the sprite's centre.
double StarOpacity(double dx, double dy);

// The whole sprite as RGBA bytes (white, alpha from StarOpacity averaged over
// 4 x 4 points per pixel).
std::vector<unsigned char> RenderStar();

#endif

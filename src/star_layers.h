// The four star layers: plain sprites, then additive flares of the lit stars.
//
// Called once per frame by the frame composition, inside the render-texture
// pass, after the logo letters and before the scroller, and after the star
// update of the same frame. Each layer draws its first share of its 2000
// stars (2000, 1600, 1000, 600) in index order, in alpha blending: per star
// one 64 x 64 sprite from the top-left of the star texture, scaled by the
// star's size times the layer's, turned by its orbit angle against the spin
// (or with it, for odd indices), tinted by its colour at the layer's opacity.
// Then, in additive blending, every lit star among the same share gets two
// more sprites, 1 + 0.5 f and (1 + 0.70000005 f) times that larger again, at
// alpha 0.5 f (f its flare), and alpha blending is back before the next layer.
#ifndef ZEK_STAR_LAYERS_H
#define ZEK_STAR_LAYERS_H

void DrawStarLayers();

#endif

// The four star layers: plain sprites, then additive flares of the lit stars.
//
// Called once per frame by the frame composition, inside the render-texture
// pass, after the logo letters and before the scroller, and after the star
// update of the same frame. Each layer draws its first share of stars as
// tinted, turning copies of the star sprite in alpha blending, then two larger
// copies of every lit star among them in additive blending, and returns to
// alpha blending before the next layer.
#ifndef ZEK_STAR_LAYERS_H
#define ZEK_STAR_LAYERS_H

void DrawStarLayers();

#endif

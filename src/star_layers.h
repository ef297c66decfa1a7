// The four star layers: plain sprites, then additive flares of the lit stars.
#ifndef ZEK_STAR_LAYERS_H
#define ZEK_STAR_LAYERS_H

void DrawStarLayers();

#endif

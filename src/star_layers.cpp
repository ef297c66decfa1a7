#include "star_layers.h"

void DrawStarLayers() {}

#include "frame.h"

void DrawSceneFrame() {}

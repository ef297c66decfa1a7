#include "star_update.h"

void UpdateStars() {}

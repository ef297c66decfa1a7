#include "shutdown.h"

void CloseScene() {}

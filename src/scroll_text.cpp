#include "scroller.h"

const char *scrollText = "";

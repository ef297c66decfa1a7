#include "platform.h"

int main() { return 0; }

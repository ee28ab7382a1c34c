#include "lib/deep/er/Deep.h"

int deep() { return 41; }

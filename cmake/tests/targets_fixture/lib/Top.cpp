#include "lib/Top.h"

#include "lib/deep/er/Deep.h"

int top() { return 1 + deep(); }

#include "lib/Top.h"

#include "lib/deep/er/Deep.h"

namespace {

// Deep.cpp has a constant of the same name: the two files compile apart
// only because Deep.cpp is left out of the unity batches.
constexpr int kPart = 1;

}  // namespace

int top() { return kPart + deep(); }

/*
 * Defines deep(), which supplies 41 of the 42 that top() returns.
 */
#include "lib/deep/er/Deep.h"

namespace {

constexpr int kPart = 41;

}  // namespace

int deep() { return kPart; }

/*
 * Checks that top() returns 42, 1 from Top.cpp plus 41 from deep().
 */
#include <gtest/gtest.h>

#include "lib/Top.h"

TEST(TopTest, TheLibraryAddsTheDeepFilesPart) { EXPECT_EQ(top(), 42); }

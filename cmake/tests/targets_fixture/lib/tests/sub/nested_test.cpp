/*
 * Checks deep() directly, from a test file one folder further down.
 */
#include <gtest/gtest.h>

#include "lib/deep/er/Deep.h"

TEST(NestedTest, AFileInASubfolderOfTestsIsBuilt) { EXPECT_EQ(deep(), 41); }

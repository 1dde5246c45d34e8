/*
 * Checks that GetRandomByteString returns exactly the number of bytes asked for, zero included,
 * and different bytes on a second call.
 */
#include "foundation/values/RandomBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomBytes, GivesTheLengthAskedFor) {
  for (qsizetype length : {0, 1, 16, 4096}) {
    const auto bytes = GetRandomByteString(length);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), length);
  }
  const auto a = GetRandomByteString(16), b = GetRandomByteString(16);
  EXPECT_NE(*a, *b);
}

// An installation id must not be cut short at a zero byte.
TEST(RandomBytes, ZeroBytesAreKept) {
  bool sawZero = false;
  // About 22 in 100 blocks of 64 random bytes hold a zero, so 1000 blocks without one would mean
  // zeros get lost.
  for (int i = 0; i < 1000 && !sawZero; ++i) {
    const auto bytes = GetRandomByteString(64);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 64);
    sawZero = bytes->contains('\0');
  }
  EXPECT_TRUE(sawZero);
}

}  // namespace

/*
 * Without a display the lock keys read as off instead of failing.
 */
#include "system/LockKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SystemServices, LockKeysReadOffWithoutADisplay)
{
    unsetenv("DISPLAY");
    EXPECT_EQ(LockKeyState(), 0);
    EXPECT_FALSE(LockKeyOn(lkCapsLock));
}

} // namespace

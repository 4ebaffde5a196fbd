#include "system/LockKeys.h"

#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testsupport::XvfbServer;

TEST(SystemServices, LockKeysReadOffWithoutADisplay)
{
    unsetenv("DISPLAY");
    EXPECT_EQ(LockKeyState(), 0);
    EXPECT_FALSE(LockKeyOn(lkCapsLock));
}

TEST(LockKeysOnX, EachLockKeyShowsAfterItsPressAndGoesAfterTheNext)
{
    if (!XvfbServer::Installed()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XvfbServer server;
    ASSERT_TRUE(server.Running());
    setenv("DISPLAY", server.Display().c_str(), 1);
    ASSERT_EQ(LockKeyState(), 0);

    const struct
    {
        TLockKey key;
        const char* keysym;
    } cases[] = {{lkScrollLock, "Scroll_Lock"}, {lkCapsLock, "Caps_Lock"}, {lkNumLock, "Num_Lock"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(server.Press(c.keysym));
        EXPECT_TRUE(LockKeyOn(c.key)) << c.keysym;
        EXPECT_EQ(LockKeyState(), c.key) << c.keysym << " alone is on";
        ASSERT_TRUE(server.Press(c.keysym));
        EXPECT_FALSE(LockKeyOn(c.key)) << c.keysym << " pressed twice";
    }
    ASSERT_TRUE(server.Press("Scroll_Lock"));
    ASSERT_TRUE(server.Press("Caps_Lock"));
    EXPECT_EQ(LockKeyState(), lkScrollLock + lkCapsLock);
    // Lets go of the connection before the server goes, which Xlib would take for a fatal error.
    unsetenv("DISPLAY");
    EXPECT_EQ(LockKeyState(), 0);
}

} // namespace

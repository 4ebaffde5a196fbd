// The system services that have an X11 side stay off it while the windows are elsewhere: this
// program runs on Qt's offscreen platform, with an X server at hand that DISPLAY names.
#include "system/Beep.h"
#include "system/LockKeys.h"

#include "support/XvfbServer.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testsupport::XvfbServer;

TEST(PlatformServices, WindowsOffX11NeverReadTheXServersLocks)
{
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    if (!XvfbServer::Installed()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XvfbServer server;
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(server.Press("Caps_Lock"));
    ASSERT_TRUE(server.Press("Scroll_Lock"));
    setenv("DISPLAY", server.Display().c_str(), 1);
    EXPECT_EQ(LockKeyState(), 0) << "the locks of an X server the windows are not on";
    Beep(); // falls back to the terminal, and must not need the X server
    unsetenv("DISPLAY");
}

} // namespace

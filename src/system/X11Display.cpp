#include "system/X11DisplayImpl.h"

#include <QCoreApplication>
#include <QVariant>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct Connection
{
    std::string name;
    std::unique_ptr<Display, DisplayCloser> display;
    bool tried{false};
};

// A GUI application on Wayland (or offscreen) must not reach for an X server, even one that
// DISPLAY names (Xwayland): its keyboard state and bell belong to another session of input.
// Without a GUI application (tools, tests of this layer) DISPLAY alone decides.
bool GuiRunsWithoutX11()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        return false;
    }
    const QVariant platform = application->property("platformName");
    return platform.isValid() && platform.toString() != QLatin1String("xcb");
}

} // namespace

_XDisplay* SharedX11Display()
{
    if (GuiRunsWithoutX11()) {
        return nullptr;
    }
    static Connection connection;
    const char* env = std::getenv("DISPLAY");
    const std::string name = env ? env : "";
    // Follow a changed DISPLAY (tests switch it off); otherwise try to connect only once.
    if (connection.tried && connection.name == name) {
        return connection.display.get();
    }
    connection.tried = true;
    connection.name = name;
    connection.display.reset(name.empty() ? nullptr : XOpenDisplay(name.c_str()));
    return connection.display.get();
}

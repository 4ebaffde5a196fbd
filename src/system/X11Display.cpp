#include "system/X11DisplayImpl.h"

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

} // namespace

_XDisplay* SharedX11Display()
{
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
